#pragma once
// Application services: build identity, development mode, opening web addresses, quitting,
// frame rates. The program sets the flags from its command line; game code reads them.
#include <functional>
#include <string>
#include <string_view>

namespace engine::Application {

/// Development mode (the program's --editor); off by default.
bool IsDevelopmentMode();
void SetDevelopmentMode(bool on);

/// The application's identifier, "com.citypatrol.game" unless set from the settings.
const std::string& Identifier();
void SetIdentifier(std::string identifier);

/// Headless runs never open anything outside the process. On by default so that tests and
/// tools never start a browser; the windowed front end turns it off.
bool IsHeadless();
void SetHeadless(bool on);

/// Opens an http:// or https:// address in the user's browser (xdg-open, not waited on) and
/// records it in the trace; in headless mode it is only recorded. Any other address, or one
/// with spaces, control or non-ASCII characters (encode them), is refused with one error line. Returns whether the
/// address was accepted.
bool OpenURL(std::string_view url);
/// Why `OpenURL` refuses `url`, "" for an address it opens.
std::string URLRefusal(std::string_view url);

/// Where accepted addresses go outside headless mode instead of xdg-open: a platform with
/// its own way to show a page (the browser build's new tab) sets it. Empty restores xdg-open.
using URLOpener = std::function<void(const std::string& url)>;
void SetURLOpener(URLOpener opener);

/// Asks the main loop to stop at the end of the frame; recorded in the trace.
void Quit();
bool IsQuitRequested();

/// Frames per second the main loop aims for; -1 (the default) leaves it to the platform.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

/// The display's refresh rate, reported by the front end; 60 until it does.
int ScreenRefreshRate();
void SetScreenRefreshRate(int hertz);

/// Back to the defaults above (tests).
void Reset();

}  // namespace engine::Application
