// Which window sway's tree says has the focus: native windows by app_id, XWayland ones by
// WM_CLASS, wherever they sit in the tree; nothing for an empty workspace or an unreadable tree.
// The fixture is a tree as sway 1.7 reports it, with every node unfocused: each case focuses one.
#include "Linux/Wayland/SwayFocusedWindow.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using tolvan::focusedWindowInSwayTree;
using tolvan::WindowClass;

namespace {

QJsonObject fixtureTree() {
    QFile file(QStringLiteral(SWAY_TREE_FIXTURE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << SWAY_TREE_FIXTURE;
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The tree with the node of that id focused, as sway marks it.
QJsonObject focusing(QJsonObject node, qint64 id) {
    node.insert(QStringLiteral("focused"), node.value(QStringLiteral("id")).toInteger() == id);
    for (const QString& key : {QStringLiteral("nodes"), QStringLiteral("floating_nodes")}) {
        QJsonArray children;
        for (const QJsonValue child : node.value(key).toArray()) {
            children.append(focusing(child.toObject(), id));
        }
        node.insert(key, children);
    }
    return node;
}

struct TreeCase {
    const char* name;
    // The node to focus; none for a tree where nothing has the focus.
    std::optional<qint64> focusedId;
    std::optional<WindowClass> expected;
};

void PrintTo(const TreeCase& c, std::ostream* out) {
    *out << c.name;
}

const TreeCase treeCases[] = {
    {"nativeByAppId", 5, WindowClass{"foot", "foot"}},
    {"xwaylandByWmClass", 6, WindowClass{"xterm", "XTerm"}},
    {"floatingOnAWorkspace", 8, WindowClass{"zenity", "zenity"}},
    {"emptyWorkspace", 7, std::nullopt},
    {"splitContainerHoldsNoWindow", 9, std::nullopt},
    {"nothingFocused", std::nullopt, std::nullopt},
};

class SwayTreeTest : public testing::TestWithParam<TreeCase> {};

TEST_P(SwayTreeTest, NamesTheFocusedWindow) {
    const QJsonObject tree = focusing(fixtureTree(), GetParam().focusedId.value_or(-1));
    const std::optional<WindowClass> named =
        focusedWindowInSwayTree(QJsonDocument(tree).toJson(QJsonDocument::Compact));

    ASSERT_EQ(named.has_value(), GetParam().expected.has_value());
    if (named) {
        EXPECT_EQ(named->instance, GetParam().expected->instance);
        EXPECT_EQ(named->className, GetParam().expected->className);
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, SwayTreeTest, testing::ValuesIn(treeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SwayTreeTest, AnAnswerThatIsNoTreeNamesNothing) {
    for (const QByteArray& answer : {QByteArray(), QByteArray("{\"focused\": tr"),
                                     QByteArray("[{\"focused\": true, \"app_id\": \"foot\"}]")}) {
        EXPECT_FALSE(focusedWindowInSwayTree(answer).has_value()) << answer.constData();
    }
}

TEST(SwayFocusedWindowTest, NoCompositorBehindTheSocketNamesNothing) {
    tolvan::SwayFocusedWindow window(QStringLiteral("/nonexistent/sway-ipc.sock"));
    EXPECT_FALSE(window.focusedWindowClass().has_value());
    // Asked again, it stays quiet and still names nothing.
    EXPECT_FALSE(window.focusedWindowClass().has_value());
}

} // namespace
