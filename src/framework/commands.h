// Command numbers the framework defines or serves, and the event classes.
// Commands 0..65535 can all be disabled through the application's command set.
#pragma once

#include <cstdint>

// Event classes (TEvent::what).
constexpr std::uint16_t evNothing = 0x0000;
constexpr std::uint16_t evMouseDown = 0x0001;
constexpr std::uint16_t evMouseUp = 0x0002;
constexpr std::uint16_t evMouseMove = 0x0004;
constexpr std::uint16_t evMouseAuto = 0x0008;
constexpr std::uint16_t evMouseWheel = 0x0020;  // wheel turned; TEvent::mouse.wheel is -1 up, +1 down
constexpr std::uint16_t evKeyDown = 0x0010;
constexpr std::uint16_t evCommand = 0x0100;
constexpr std::uint16_t evBroadcast = 0x0200;
constexpr std::uint16_t evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;
constexpr std::uint16_t evKeyboard = evKeyDown;
constexpr std::uint16_t evMessage = evCommand | evBroadcast;
// Positional events go to the view under the mouse, focused events along the focus chain.
constexpr std::uint16_t positionalEvents = evMouse;
constexpr std::uint16_t focusedEvents = evKeyboard | evCommand;

// Standard commands.
constexpr std::uint16_t cmValid = 0;
constexpr std::uint16_t cmQuit = 1;
constexpr std::uint16_t cmError = 2;
constexpr std::uint16_t cmMenu = 3;
constexpr std::uint16_t cmClose = 4;
constexpr std::uint16_t cmZoom = 5;
constexpr std::uint16_t cmResize = 6;
constexpr std::uint16_t cmNext = 7;
constexpr std::uint16_t cmPrev = 8;
constexpr std::uint16_t cmHelp = 9;
constexpr std::uint16_t cmOK = 10;
constexpr std::uint16_t cmCancel = 11;
constexpr std::uint16_t cmYes = 12;
constexpr std::uint16_t cmNo = 13;
constexpr std::uint16_t cmDefault = 14;
constexpr std::uint16_t cmDosShell = 36;

// Broadcasts the framework sends.
constexpr std::uint16_t cmReceivedFocus = 50;
constexpr std::uint16_t cmReleasedFocus = 51;
constexpr std::uint16_t cmCommandSetChanged = 52;
constexpr std::uint16_t cmSelectWindowNum = 55;  // info: the window number (as intptr_t)
constexpr std::uint16_t cmGrabDefault = 61;
constexpr std::uint16_t cmReleaseDefault = 62;

// Help contexts the framework uses.
constexpr std::uint16_t hcNoContext = 0;
constexpr std::uint16_t hcDragging = 1;
