// Whether recording is possible, asked of a real PulseAudio server started for each case.
#include "Linux/PulseInputSources.h"

#include "VirtualMicrophone.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <ostream>

using tolvan::MicrophoneCheck;
using tolvan::PulseInputSources;
using tolvan::testing::VirtualMicrophone;
using Setup = tolvan::testing::VirtualMicrophone::Setup;

namespace {

struct ServerCase {
    const char* name;
    Setup setup;
    MicrophoneCheck expected;
};

void PrintTo(const ServerCase& c, std::ostream* out) {
    *out << c.name;
}

const ServerCase serverCases[] = {
    {"defaultMicrophone", Setup::microphone, MicrophoneCheck::available},
    // What the server records by default is what we would record: a monitor counts.
    {"monitorAsDefaultSource", Setup::monitorOnly, MicrophoneCheck::available},
    {"noSources", Setup::noDevices, MicrophoneCheck::noInput},
    {"noServer", Setup::noServer, MicrophoneCheck::noSoundServer},
};

class PulseInputSourcesTest : public testing::TestWithParam<ServerCase> {};

TEST_P(PulseInputSourcesTest, TellsAMissingServerFromAMissingSource) {
    VirtualMicrophone server({.setup = GetParam().setup});
    ASSERT_TRUE(server.isReady()) << server.error().toStdString();
    PulseInputSources access;

    EXPECT_EQ(QCoro::waitFor(access.check()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Servers, PulseInputSourcesTest, testing::ValuesIn(serverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SilentServerTest, AServerThatNeverAnswersCountsAsNoSoundServer) {
    VirtualMicrophone environment({.setup = Setup::noServer});
    // Accepts connections (the kernel does that for a listening socket) but never says a word.
    const QByteArray path = environment.directory().toUtf8() + "/silent";
    const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.toStdString().copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    qputenv("PULSE_SERVER", "unix:" + path);
    PulseInputSources access;

    EXPECT_EQ(QCoro::waitFor(access.check()), MicrophoneCheck::noSoundServer);
    close(silent);
}

} // namespace
