/*
 * Runs kavrena.exe under Wine, inside a Wine session that is already running, and gives tests
 * access to that session. readSessionEnvironment asks the session script for the session's
 * variables once, and wineSessionEnvironment caches the result; the registry edit, the probe runs
 * and the display used to start the program all take their environment from it. WineProgram
 * attaches to the session's existing X display. Before each start it writes the screen DPI into
 * the Wine registry, and it picks its reference picture and scale from that same DPI. A FileHolder
 * keeps one probe process alive for as long as the holder exists.
 */
#include "wine_program.h"

#include <gtest/gtest.h>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;

QProcessEnvironment readSessionEnvironment() {
    // The session's values are laid over the system environment. If the script fails or prints
    // nothing, the result is the system environment with the locale variables removed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString session =
        runToEnd(QStringLiteral("bash"),
                 {QStringLiteral(KAVRENA_WINE_SESSION_SCRIPT), QStringLiteral("environment"),
                  QStringLiteral(KAVRENA_WINE_SESSION)},
                 environment)
            .value_or(QString());
    // The locale variables are removed before the session's lines are inserted, so one survives
    // only if the session's own output sets it again.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(name);
    // Only "name=value" lines count. When a name repeats, its last value wins.
    for (const auto& [name, value] : nameValueLines(session))
        environment.insert(name, value);
    return environment;
}

// Uses the second VirtualDisplay constructor, so no Xvfb is started and none is stopped when the
// object is destroyed.
class WineProgram final : public ProgramUnderTest {
public:
    const VirtualDisplay& display() const override { return display_; }

    void start(QProcess& process, const fs::path& runDirectory) const override {
        fs::create_directories(runDirectory);
        // std::filesystem::copy_file with default options fails if the target already exists, so
        // each start needs a fresh run directory.
        fs::copy_file(KAVRENA_WINDOWS_EXECUTABLE, runDirectory / "kavrena.exe");
        // Runs before the program starts, because a Windows program reads the DPI from the
        // registry as it starts.
        setWineScreenDpi();
        process.setProcessEnvironment(display_.environment());
        process.start(QStringLiteral("wine"), {windowsPath(runDirectory / "kavrena.exe")});
    }

    const char* pictureName() const override {
        return wineScreenDpi() == 96 ? "kavrena-windows-client.png"
                                     : "kavrena-windows-client-scaled.png";
    }
    // For example, a DPI of 144 gives a scale of 1.5, and the default 96 gives 1.0.
    double scale() const override { return wineScreenDpi() / 96.0; }

private:
    // Both the name and the environment come from the cached session environment, so the display
    // is the session's own.
    VirtualDisplay display_{wineSessionEnvironment().value(QStringLiteral("DISPLAY")),
                            wineSessionEnvironment()};
};

} // namespace

QString windowsPath(const fs::path& path) {
    // Wine's drive Z: is the root of this machine. For example, "/tmp/run/kavrena.exe" becomes
    // "Z:\tmp\run\kavrena.exe".
    return QStringLiteral("Z:") + QString::fromStdString(path.string()).replace('/', '\\');
}

QProcessEnvironment wineSessionEnvironment() {
    // A function-local static, so the session script runs only on the first call. Every later call
    // returns a copy of that first result.
    static const QProcessEnvironment environment = readSessionEnvironment();
    return environment;
}

int wineScreenDpi() {
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number. Zero and
    // negative values both fall back to 96.
    const int named = qEnvironmentVariableIntValue("KAVRENA_WINE_DPI");
    return named > 0 ? named : 96;
}

void setWineScreenDpi() {
    QProcess reg;
    reg.setProcessEnvironment(wineSessionEnvironment());
    reg.start(QStringLiteral("wine"),
              {"reg", "add", R"(HKCU\Control Panel\Desktop)", "/v", "LogPixels", "/t", "REG_DWORD",
               "/d", QString::number(wineScreenDpi()), "/f"});
    // A registry edit that takes more than 20 s is killed and treated as failed.
    const bool finished = reg.waitForFinished(20'000);
    if (!finished)
        reg.kill();
    // ADD_FAILURE records a non-fatal failure, so the test keeps running with whatever DPI the
    // registry held before.
    if (!finished || reg.exitStatus() != QProcess::NormalExit || reg.exitCode() != 0)
        ADD_FAILURE() << "the screen's DPI could not be set ("
                      << (finished ? "status " : "timed out, ") << reg.exitCode()
                      << "): " << reg.readAllStandardError().toStdString();
}

std::optional<QString> runProbe(const QStringList& arguments) {
    const auto output = runToEnd(QStringLiteral("wine"),
                                 QStringList{QStringLiteral(KAVRENA_WINDOW_PROBE)} + arguments,
                                 wineSessionEnvironment(), 20'000);
    if (!output)
        return std::nullopt;
    // The probe is a Windows program and ends its lines with "\r\n"; removing '\r' leaves plain
    // '\n' lines.
    return QString(*output).remove('\r');
}

FileHolder::FileHolder(const fs::path& file) {
    probe_.setProcessEnvironment(wineSessionEnvironment());
    probe_.start(QStringLiteral("wine"),
                 {QStringLiteral(KAVRENA_WINDOW_PROBE), QStringLiteral("hold"), windowsPath(file)});
    // Reads chunks until one contains "held". The loop ends with holding_ still false if no data
    // arrives within 20 s or the probe exits first.
    while (probe_.waitForReadyRead(20'000)) {
        if (probe_.readAll().contains("held")) {
            holding_ = true;
            break;
        }
    }
}

FileHolder::~FileHolder() {
    // Closing the probe's standard input comes first so the probe can end by itself. If it is
    // still running after 10 s it is killed, then given a further 5 s to be reaped.
    probe_.closeWriteChannel();
    if (!probe_.waitForFinished(10'000))
        probe_.kill();
    probe_.waitForFinished(5'000);
}

// The factory that the shared end-to-end tests call to get the Wine variant of the program under
// test.
std::unique_ptr<ProgramUnderTest> makeProgramUnderTest() {
    return std::make_unique<WineProgram>();
}

} // namespace kavrena::testing
