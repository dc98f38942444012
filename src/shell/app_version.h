#pragma once
// The application's version string, shown in the main menu and by the version hot key.
namespace tarvex {

inline constexpr const char* kAppVersion = "0.1";

}  // namespace tarvex
