// update() runs every frame for every weapon: it must not allocate.
#include "anim_test_util.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

// Every plain form is replaced, so each allocation and its release meet the same pair.
namespace {
void* counted(std::size_t n) {
    if (g_counting) ++g_allocations;
    return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
// GCC takes free() inside a replaced delete for a mismatch; here it is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace tarvex;

TEST(AnimatorAllocation, UpdateDoesNotAllocate) {
    auto load = AnimatorController::loadFile(std::filesystem::path(TARVEX_ASSETS_DIR) / "anim" / "shotgun_pump.json");
    ASSERT_TRUE(load) << load.error;
    Animator a(load.controller);
    const int reload = a.parameterIndex("Reload");
    const int shooting = a.parameterIndex("Shooting");
    int calls = 0, cycles = 3;
    a.setEventSink([&](std::string_view method, const AnimArg&) {
        ++calls;
        if (method == "endCycle" && --cycles == 0) a.setBool(reload, false);
        if (method == "resetAnimation") a.setBool(shooting, false);
    });
    g_counting = true;
    a.setBool(shooting, true);
    for (int i = 0; i < 120; ++i) a.update(1.0f / 60.0f);
    a.setBool(reload, true);
    for (int i = 0; i < 240; ++i) a.update(1.0f / 60.0f);
    a.update(30.0f);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(calls, 8);

    // the counter itself sees allocations
    g_counting = true;
    int* volatile probe = new int(1);
    g_counting = false;
    delete probe;
    EXPECT_EQ(g_allocations.load(), 1);
}
