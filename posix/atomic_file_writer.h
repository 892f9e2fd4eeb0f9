// The whole-file write on plain system calls, relative to a folder's descriptor: the new bytes
// go to a temporary file of the program's own beside the target, reach the disk, and take the
// target's place in one rename; the folder is synced before the write says it succeeded.
#pragma once

#include "model/platform_services.h"
#include "opened_directory.h"

#include <chrono>

namespace kavrena {

class AtomicFileWriter final : public WholeFileWriter {
public:
    // How long a save waits for the folder's lock before it goes on without it.
    static constexpr std::chrono::milliseconds kLockPatience{1'000};

    // Every path is reached through its folder's name at the time of the save.
    AtomicFileWriter() = default;
    // Paths in that folder are reached through the descriptor opened for it, wherever the folder
    // has gone since; the folder must outlive the writer.
    explicit AtomicFileWriter(const OpenedDirectory& runDirectory)
        : runDirectory_(&runDirectory) {}

    bool writeWholeFile(const std::string& path, std::span<const std::byte> bytes) override;

private:
    const OpenedDirectory* runDirectory_ = nullptr;
};

} // namespace kavrena
