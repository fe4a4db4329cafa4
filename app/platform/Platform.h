// Platform.h - the windowing operations the window code calls, with the behaviour it relies on.
#pragma once

#include "PlatformTypes.h"

#include <string>

// Device contexts. A window's context draws into the client area's surface image, which the window
// shows; GetDC(nullptr) gives the screen's context, used for compatibility and text metrics.
// Every context starts with the stock BLACK_PEN and WHITE_BRUSH selected.
HDC GetDC(HWND wnd);
/// Gives the context back; a window's changed pixels are then shown.
int ReleaseDC(HWND wnd, HDC dc);
HDC CreateCompatibleDC(HDC reference);
/// A bitmap in the screen's colour format (32-bit RGB), black.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
/// Selects a pen, brush or bitmap into the context and returns the object of that kind it replaces.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
/// Frees a pen, brush or bitmap made by the caller; stock objects are never freed.
bool DeleteObject(HGDIOBJ object);
/// Frees a memory context made by CreateCompatibleDC.
bool DeleteDC(HDC dc);
HGDIOBJ GetStockObject(int which);
HPEN CreatePen(int style, int width, COLORREF color);

// Drawing, pixel-exact, clipped at the destination's edges.
/// Outline in the selected pen, inside in the selected brush; right and bottom edges exclusive.
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
/// Moves the current position; returns the old one packed as MakeLong(x, y).
DWORD MoveTo(HDC dc, int x, int y);
/// A one-pixel line in the selected pen from the current position; the end point is not drawn.
bool LineTo(HDC dc, int x, int y);
/// Joined one-pixel lines; the last point is not drawn.
bool Polyline(HDC dc, const POINT* points, int count);
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetSysColor(int index);

// Resources, by name without regard to case.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, const char* name);

// Windows.
/// Starts or replaces timer id of the window; returns 0 when no timer is free.
UINT SetTimer(HWND wnd, UINT id, UINT milliseconds, void* callback);
/// Starts or replaces timer id of the window as one that ticks again as soon as the event loop
/// has dealt with what was waiting (input, painting, other timers): for work done in short
/// batches for as long as the user lets it run. KillTimer stops it like any other, and SetTimer
/// on the same id makes it an ordinary timer again. Returns 0 when no timer is free.
UINT SetIdleTimer(HWND wnd, UINT id);
bool KillTimer(HWND wnd, UINT id);
/// Asks for a later WM_PAINT of the whole client area (rect nullptr) on the class background.
void InvalidateRect(HWND wnd, const RECT* rect, bool erase);
HMENU GetMenu(HWND wnd);
/// Returns the previous check state, or -1 when no item has that id.
int CheckMenuItem(HMENU menu, UINT id, UINT flags);
/// Returns the previous grey state, or -1 when no item has that id.
int EnableMenuItem(HMENU menu, UINT id, UINT flags);
/// Mouse messages keep coming to the window while a button is held, also from outside it.
HWND SetCapture(HWND wnd);
void ReleaseCapture();
HWND SetFocus(HWND wnd);
void SetWindowText(HWND wnd, const char* text);
/// A modal notice; its loop keeps dispatching to every window, timer ticks included.
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
/// Shows the named help file in a small viewer (HELP_INDEX) or closes it (HELP_QUIT).
bool WinHelp(HWND wnd, const char* helpFile, UINT command, DWORD data);

// The user's settings, kept between runs in the user's configuration folder
// ($XDG_CONFIG_HOME/mossbank/mossbank.ini). A settings file that is missing, unreadable or not
// in the right form reads as empty, so every caller falls back to its default.
/// The whole number stored under section and key, or def when there is none or it is no number.
int GetProfileInt(const char* section, const char* key, int def);
/// The text stored under section and key, or def when there is none.
std::string GetProfileString(const char* section, const char* key, const char* def);
/// Stores value under section and key at once; false when it could not be written, in which
/// case the file on disk is left as it was.
bool WriteProfileString(const char* section, const char* key, const char* value);
