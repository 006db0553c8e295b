#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tolvan {

// Holds the enum for QML, where it is known as RecordPhase.
namespace RecordPhaseEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(RecordPhase)

// The phase of a take as the record controls show it.
enum class RecordPhase { Idle, Recording, Processing };
Q_ENUM_NS(RecordPhase)

} // namespace RecordPhaseEnum

using RecordPhaseEnum::RecordPhase;

} // namespace tolvan
