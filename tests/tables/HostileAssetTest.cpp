// Damaged assets whose counts promise far more than their bytes hold.
#include "TableTestData.h"

#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quarvel;

namespace {

using Bytes = std::vector<uint8_t>;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

size_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024; // in kB
    return 0;
}

// Loads the set in a child whose address space is capped a little above what it uses, so a
// reservation of gigabytes fails there instead of quietly succeeding on a large machine. (Not
// under the address sanitizer, whose shadow memory needs the address space.) Returns the error.
std::string LoadInCappedChild(const std::vector<Platform::ResourceFile>& assets, size_t headroom) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const size_t cap = AddressSpaceInUse() + headroom;
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        if (!kAddressSanitizer) {
            rlimit limit{cap, cap};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::string error;
        try {
            TablesLoadResult result = Tables::LoadFrom(assets);
            error = result ? "loaded" : result.error;
        } catch (const std::exception& e) {
            error = std::string("escaped: ") + e.what();
        }
        [[maybe_unused]] ssize_t written = write(out[1], error.data(), error.size());
        _exit(0);
    }
    close(out[1]);
    std::string error;
    char buffer[512];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) error.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) error += " (the load killed the child)";
    return error;
}

// A count that the bytes after it cannot back: each element's first text claims 2^28 bytes.
Bytes HostileTail(size_t bytes) { return Bytes(bytes, 0xEF); }

TEST(HostileAsset, CountBeyondTheBytesFailsFastNamingItsTable) {
    constexpr size_t tail = 24u << 20;
    // Rows of 17 texts: a count taken at the byte size asks for 24M rows of 17 strings.
    TableByteWriter rows;
    rows.WriteInt(0x0FFFFFFF);
    Bytes l10n = rows.Take();
    const Bytes hostile = HostileTail(tail);
    l10n.insert(l10n.end(), hostile.begin(), hostile.end());

    // One sub-stage whose reward list claims 2^28 rewards of six fields.
    TableByteWriter stage;
    stage.WriteInt(1);
    stage.WriteInt(1);     // Id
    stage.WriteString(""); // Name
    stage.WriteInt(0);     // PreId
    stage.WriteInt(0);     // NextId
    stage.WriteInt(0);     // StageType
    stage.WriteFloat(100); // TrackLength
    stage.WriteInt(1);     // EnemyId
    stage.WriteInt(0x0FFFFFFF);
    Bytes subStage = stage.Take();
    subStage.insert(subStage.end(), hostile.begin(), hostile.end());

    struct Case {
        const char* asset;
        const Bytes* bytes;
        std::string error;
    };
    const Case cases[] = {
        {"tbl10n", &l10n, "TbL10N (\"tbl10n\"): row 1: table asset ends early"},
        {"tbsubstage", &subStage, "TbSubStage (\"tbsubstage\"): row 1: table asset ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        const std::string error = LoadInCappedChild(TableTest::WithAsset(c.asset, c.bytes), size_t{1280} << 20);
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

} // namespace
