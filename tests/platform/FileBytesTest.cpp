// The whole-file read: every byte whatever size the file claims, and a status for what cannot be read.
#include "platform/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + i / 256);
    return bytes;
}

// The bytes as a stream reads them, for files whose size the file system does not tell.
std::vector<uint8_t> Streamed(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileBytesTest, ReadsEveryByteOfFilesOfAnySize) {
    TestSupport::TempFolder folder{"vorlane-file-bytes"};
    // Empty, one byte, around the sizes a reader might read in, and one far past them.
    for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{16384}, size_t{16385}, size_t{1000003}}) {
        SCOPED_TRACE(size);
        const fs::path path = fs::path(folder.Path()) / std::to_string(size);
        const std::vector<uint8_t> bytes = Pattern(size);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
        std::vector<uint8_t> out{9, 9, 9};
        EXPECT_EQ(FileBytes::Read(path, out), FileBytes::Status::Ok);
        EXPECT_EQ(out, bytes);
        EXPECT_EQ(FileBytes::Read(path), bytes);
        std::string text = "left over";
        EXPECT_EQ(FileBytes::Read(path, text), FileBytes::Status::Ok);
        EXPECT_EQ(text, std::string(bytes.begin(), bytes.end()));
    }
}

TEST(FileBytesTest, ReadsFilesWhoseSizeIsWrong) {
    // The system's own files claim no size (or a page) and hold something else: a file that grew
    // or shrank after it was looked at reads the same way.
    for (const char* name : {"/proc/self/status", "/proc/self/maps", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        if (!fs::exists(name)) continue;
        SCOPED_TRACE(name);
        std::vector<uint8_t> out;
        ASSERT_EQ(FileBytes::Read(name, out), FileBytes::Status::Ok);
        ASSERT_FALSE(out.empty());
        // The text ends where the stream's does (the process may change between the reads, not its first line).
        const std::vector<uint8_t> streamed = Streamed(name);
        ASSERT_FALSE(streamed.empty());
        EXPECT_EQ(out.back(), streamed.back());
        const auto firstLine = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), std::find(b.begin(), b.end(), '\n')); };
        EXPECT_EQ(firstLine(out), firstLine(streamed));
    }
}

TEST(FileBytesTest, WhatCannotBeReadSaysSoAndLeavesNothing) {
    TestSupport::TempFolder folder{"vorlane-file-bytes"};
    struct Case {
        const char* what;
        fs::path path;
        FileBytes::Status status;
    };
    const Case cases[] = {
        {"a missing file", fs::path(folder.Path()) / "missing", FileBytes::Status::CannotOpen},
        {"a file under a missing folder", fs::path(folder.Path()) / "none" / "f", FileBytes::Status::CannotOpen},
        {"a folder", fs::path(folder.Path()), FileBytes::Status::ReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_EQ(FileBytes::Read(c.path, out), c.status);
        EXPECT_TRUE(out.empty());
        std::string text = "left over";
        EXPECT_EQ(FileBytes::Read(c.path, text), c.status);
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(FileBytes::Read(c.path), std::nullopt);
    }
}

} // namespace
