// A thousand saves in one running program: every file exact, memory flat.
#include "qt/main_window.h"

#include "posix/atomic_file_writer.h"
#include "qt/panel_list_view.h"
#include "support/default_rows.h"
#include "support/recording_services.h"
#include "support/scratch_directory.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace kavrena::testing {
namespace {

// Takes the second field of /proc/self/statm, the resident page count, and multiplies it by the
// system page size. If the file cannot be read, both counts stay 0 and the result is 0.
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

TEST(ManySaves, AThousandGenerateClicksWriteExactFilesInFlatMemory) {
    ScratchDirectory scratch;
    CountingBox box;
    AtomicFileWriter writer;
    MainWindow window(box, writer, {scratch.path().string(), '/'});
    window.showCentred();
    ListViewToggleList rows(*window.超级列表框1);
    const std::string defaults = defaultDocument();

    // Memory is first sampled after save 10 rather than before the loop, so allocations made once
    // by the first saves fall outside the measured growth.
    long residentAfterTen = 0;
    for (int save = 1; save <= 1'000; ++save) {
        rows.setTicked(4, save % 2 == 0); // odd saves differ from the default document
        window.按钮_生成->click();
        const std::string file = readFile(scratch.path() / "WeeWindowListSetting.plist");
        // ASSERT stops at the first mismatching save, and the streamed number names it.
        ASSERT_EQ(file, documentOf(rows)) << "save " << save;
        // Save 2 ticks row 4 and must reproduce the default document exactly; save 3 unticks it
        // and must differ.
        ASSERT_EQ(file == defaults, save % 2 == 0) << "save " << save;
        if (save == 10)
            residentAfterTen = residentBytes();
    }
    const long growth = residentBytes() - residentAfterTen;
    EXPECT_EQ(box.failures, 0);
#ifndef __SANITIZE_ADDRESS__ // AddressSanitizer holds freed memory back on purpose
    // The limit is 1,048,576 bytes over the 990 saves after the sample, about 1 KiB per save on
    // average.
    EXPECT_LT(growth, 1024 * 1024) << "resident size grew by " << growth << " bytes";
#endif
    std::printf("resident size after 10 saves %ld KiB, growth to 1000 saves %ld KiB\n",
                residentAfterTen / 1024, growth / 1024);
}

} // namespace
} // namespace kavrena::testing
