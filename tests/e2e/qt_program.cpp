// The Linux program, each test on a fresh X server of its own.
#include "linux_program.h"
#include "program_under_test.h"

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;

// Keeps the default scale of 1.0, so layout places are used as screen pixels unchanged.
class QtProgram final : public ProgramUnderTest {
public:
    const VirtualDisplay& display() const override { return display_; }

    void start(QProcess& process, const fs::path& runDirectory) const override {
        fs::create_directories(runDirectory);
        // copy_file with default options fails if a kavrena is already there, so each start needs
        // a fresh run directory.
        fs::copy_file(linuxProgram(), runDirectory / "kavrena");
        // The process gets the display's environment, so the copy draws on this object's own X
        // server.
        process.setProcessEnvironment(display_.environment());
        process.setProgram(QString::fromStdString((runDirectory / "kavrena").string()));
        process.start();
    }

    const char* pictureName() const override { return "kavrena-window.png"; }

private:
    VirtualDisplay display_;
};

} // namespace

std::unique_ptr<ProgramUnderTest> makeProgramUnderTest() {
    // Each call makes a new VirtualDisplay along with the program.
    return std::make_unique<QtProgram>();
}

} // namespace kavrena::testing
