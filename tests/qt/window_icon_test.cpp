// The window's icons are carried as plain pixels beside the PNGs they are rendered from
// (assets/render-icons.sh): each must hold the very pixels of its PNG.
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_directory.h"

namespace kavrena::testing {
namespace {

TEST(WindowIcon, PlainPixelsAreThoseOfTheirPng) {
    for (const int size : {16, 24, 32, 48, 64}) {
        SCOPED_TRACE(size);
        const std::string stem =
            std::string(KAVRENA_ASSETS_DIRECTORY) + "/kavrena-" + std::to_string(size);
        const QImage png =
            QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(png.size(), QSize(size, size));
        const std::string pixels = readFile(stem + ".rgba");
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size * 4));
        for (int row = 0; row < size; ++row) {
            EXPECT_EQ(pixels.substr(static_cast<std::size_t>(row * size * 4),
                                    static_cast<std::size_t>(size * 4)),
                      std::string(reinterpret_cast<const char*>(png.constScanLine(row)),
                                  static_cast<std::size_t>(size * 4)))
                << "row " << row;
        }
    }
}

} // namespace
} // namespace kavrena::testing
