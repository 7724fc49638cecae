// Our declarations of the Win32 types, constants, messages and functions the
// program calls, spelled as the platform spells them. Only included off
// Windows (through platform/win32.h); the shared files of platform/ and the
// backends in platform/sdl and platform/script implement them. Each function
// says which host file calls it and what that caller relies on.
//
// Numeric values are the platform's own wherever host code can see them
// (message numbers, styles, metrics indices, virtual-key codes), so the host
// compiles and behaves the same against the system's headers. Values that
// are ours alone, because nothing outside this layer may depend on them:
//   - every handle (HWND, HDC, HANDLE, HICON, ...) is an opaque pointer
//     whose value means nothing outside the layer;
//   - the sizes GetSystemMetrics reports (platform/system_metrics.cpp);
//   - the scan-code field of key messages' lParam is 0 (platform/key_messages.cpp).
//   - the GUIDs DirectDrawEnumerateA reports for displays other than the
//     primary one (platform/direct_draw_objects.cpp); DirectDraw's failure
//     codes are the platform's values but only ever compared with DD_OK.
//
// Deliberately absent: TerminateThread and GetExitCodeThread (the host waits
// for its worker instead of ending it by force, which can leave a lock
// held); Sleep is only a short pause (the worker's while nobody can see the
// window or, where no fine timer can be had, to keep --fps; the end's while
// a screenshot's writer finishes).
//
// DirectDraw's interfaces are COM-style records: a pointer to a table of
// functions laid out in the platform's published method order, each taking
// the interface first, with member functions that forward to it so that
// code written for the system's header (p->Flip(...)) compiles unchanged.
// Slots of methods nobody here calls are kept as placeholders, so each
// used method sits at its published position.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- calling conventions (one convention on the platforms we build for) ----
#define WINAPI
#define CALLBACK

// ---- basic types ----------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void VOID;
typedef void* LPVOID;
typedef DWORD* LPDWORD;
typedef size_t SIZE_T;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef intptr_t INT_PTR;
typedef WORD ATOM;
typedef LONG HRESULT;
typedef uint32_t ULONG;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))

// ---- handles --------------------------------------------------------------
typedef void* HANDLE;
typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef struct HMENU__* HMENU;
typedef void* HGDIOBJ;
typedef struct HMONITOR__* HMONITOR;

// ---- records --------------------------------------------------------------
typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;

typedef struct tagMONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

// The header, then the colour table or, for BI_BITFIELDS, the three masks.
typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

static_assert(sizeof(BITMAPINFOHEADER) == 40);

// ---- messages -------------------------------------------------------------
#define WM_DESTROY 0x0002
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_USER 0x0400

#define SC_CLOSE 0xF060

// ---- dialogs and list boxes ---------------------------------------------------
#define IDOK 1
#define IDCANCEL 2

#define LB_ERR (-1)
#define LB_ADDSTRING 0x0180
#define LB_SETCURSEL 0x0186
#define LB_GETCURSEL 0x0188
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A

// ---- window classes and styles ---------------------------------------------
#define CS_BYTEALIGNCLIENT 0x1000

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L

#define WS_EX_TOPMOST 0x00000008L

#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// ---- system metrics indices ------------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXFRAME 32
#define SM_CYFRAME 33

// ---- GDI --------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5

#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define SRCCOPY ((DWORD)0x00CC0020)

// ---- threads ----------------------------------------------------------------
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)

// ---- virtual-key codes --------------------------------------------------------
// Letters and digits are their upper-case ASCII codes ('A' 0x41, '0' 0x30).
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_OEM_1 0xBA       // ;:
#define VK_OEM_PLUS 0xBB    // =+
#define VK_OEM_COMMA 0xBC   // ,<
#define VK_OEM_MINUS 0xBD   // -_
#define VK_OEM_PERIOD 0xBE  // .>
#define VK_OEM_2 0xBF       // /?
#define VK_OEM_3 0xC0       // `~
#define VK_OEM_4 0xDB       // [{
#define VK_OEM_5 0xDC       // backslash |
#define VK_OEM_6 0xDD       // ]}
#define VK_OEM_7 0xDE       // '"
#define VK_OEM_102 0xE2     // the extra key of ISO keyboards

// ---- threads and time (platform/threads_posix.cpp; the clock is each backend's) ----
// host/host_state.cpp (ElapsedMs) and host/win_main.cpp (the start tick):
// milliseconds of a monotonic clock, wrapping at 2^32.
DWORD WINAPI GetTickCount(void);
// host/win_main.cpp starts the effect's worker, host/screenshot.cpp the
// screenshot's writer: a real thread, running at once (dwCreationFlags 0); dwStackSize is its initial stack, and every
// thread may grow to at least 1 MiB. Null when it cannot be started.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                           LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                           DWORD dwCreationFlags, LPDWORD lpThreadId);
// host/window_proc.cpp waits for the worker to end in the destroy sequence,
// host/screenshot.cpp for the writer, host/frame_pacing.cpp for its timer
// (INFINITE, the one wait supported): WAIT_OBJECT_0, or WAIT_FAILED.
DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
// host/window_proc.cpp lets the ended worker's handle go, host/screenshot.cpp
// the writer's, host/frame_pacing.cpp its timer.
BOOL WINAPI CloseHandle(HANDLE hObject);
// host/unseen_wait.cpp, on the worker while the main window is minimised
// or hidden, host/frame_pacing.cpp where no fine timer can be had, and
// host/screenshot.cpp while a writer finishes at the end: a
// pause of about dwMilliseconds.
VOID WINAPI Sleep(DWORD dwMilliseconds);

// ---- the frame pacer's clock and wait (platform/timers_posix.cpp; the
// counter is each backend's) ----
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  int64_t QuadPart;
} LARGE_INTEGER;
typedef const wchar_t* LPCWSTR;
typedef VOID(CALLBACK* PTIMERAPCROUTINE)(LPVOID, DWORD, DWORD);
typedef UINT MMRESULT;
// host/frame_pacing.cpp: a monotonic counter and its ticks per second
// (fixed while the program runs). Always TRUE.
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
// host/frame_pacing.cpp: an unnamed auto-reset timer (no flag but the high
// resolution one), null when none can be had. SetWaitableTimer with a
// negative due time (in 100 ns, relative to now; no period, no routine)
// arms it; WaitForSingleObject(timer, INFINITE) returns once it is due,
// and WAIT_FAILED for a timer that is not armed; CloseHandle lets it go.
HANDLE WINAPI CreateWaitableTimerExW(LPSECURITY_ATTRIBUTES lpTimerAttributes, LPCWSTR lpTimerName,
                                     DWORD dwFlags, DWORD dwDesiredAccess);
BOOL WINAPI SetWaitableTimer(HANDLE hTimer, const LARGE_INTEGER* lpDueTime, LONG lPeriod,
                             PTIMERAPCROUTINE pfnCompletionRoutine, LPVOID lpArgToCompletionRoutine,
                             BOOL fResume);
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#define TIMER_ALL_ACCESS 0x001F0003
// host/frame_pacing.cpp, where no high-resolution timer can be had: the
// system's timer period for Sleep, asked for and given back in pairs.
// The layer's Sleep is exact to the millisecond anyway: TIMERR_NOERROR.
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod);
MMRESULT WINAPI timeEndPeriod(UINT uPeriod);
#define TIMERR_NOERROR 0

// ---- the reason of a failed call (platform/last_error.cpp) ----
// host/system_reason.cpp, straight after a call failed: the calling
// thread's last error code, as the failed call set it.
DWORD WINAPI GetLastError(void);
VOID WINAPI SetLastError(DWORD dwErrCode);
// host/system_reason.cpp: the words for an error code (only
// FORMAT_MESSAGE_FROM_SYSTEM with FORMAT_MESSAGE_IGNORE_INSERTS, into the
// caller's buffer). For the calling thread's last error they are the
// backend's own account of it (for a missing display, the display
// library's reason). The length written, or 0.
DWORD WINAPI FormatMessageA(DWORD dwFlags, const void* lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                            LPSTR lpBuffer, DWORD nSize, void* Arguments);
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_GEN_FAILURE 31L
// The display named cannot be reached; the backend's words name it.
#define ERROR_DEV_NOT_EXIST 55L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_DEVICE_NOT_AVAILABLE 4319L

// ---- the program's files (platform/file_lookup_posix.cpp and
// platform/module_name_linux.cpp; the scripted backend names the program's
// file as its test says) ----
// host/folder_names.cpp: the program's own file (hModule null) as a full
// path. The length copied (nSize when cut short), or 0 when unknown.
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// host/folder_names.cpp: the working folder as a full path. The length,
// or the size needed when the buffer is too small, or 0 on failure.
DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
// host/folder_names.cpp: whether anything is at the name (a final link is
// not followed); INVALID_FILE_ATTRIBUTES when nothing is.
DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName);
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080

// ---- windows (platform/window_calls.cpp, gdi_objects.cpp, system_metrics.cpp) ----
// host/main_window.cpp, once: the class "demo"; 0 when the name is taken.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
// host/main_window.cpp, once: a hidden top-level window of the given outer
// size and styles (an overlapped one always gets a caption), or null.
// host/saver_window.cpp: with WS_CHILD, the one child of a window of
// another program (platform/foreign_windows.h), which covers it wholly.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                            HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// host/main_window.cpp shows the window as WinMain's show command asks.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
// DefWindowProcA calls it for WM_CLOSE: sends WM_DESTROY to the window's
// procedure, then to its child's, then the window is gone.
BOOL WINAPI DestroyWindow(HWND hWnd);
// host/hack_main.cpp: the window the desktop is drawn on, the X server's
// root (or the virtual root a desktop puts over it), as a window of
// another program (platform/foreign_windows.h); null when there is none.
HWND WINAPI GetDesktopWindow(void);
// host/main_window.cpp: border, caption, frame and screen sizes in pixels.
int WINAPI GetSystemMetrics(int nIndex);
// host/main_window.cpp: icon 101 and cursor 102 of the program's resources,
// the stock black brush for the class background.
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
HGDIOBJ WINAPI GetStockObject(int i);
// host/main_window.cpp takes the window's one device context; the destroy
// sequence in host/window_proc.cpp releases it (1 when released).
HDC WINAPI GetDC(HWND hWnd);
int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
// host/present_frame.cpp, every frame on the worker: the client area's size.
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
// host/unseen_wait.cpp, every frame on the worker (platform/window_state.cpp):
// whether the window is minimised, and whether it is shown at all
// (ShowWindow's doing; a minimised window is still visible). Safe from any
// thread; FALSE for a window that does not exist.
BOOL WINAPI IsIconic(HWND hWnd);
BOOL WINAPI IsWindowVisible(HWND hWnd);

// ---- window placement (platform/window_placement.cpp) ----
// host/full_screen.cpp, on the user-interface thread, for the switch
// between the window and a borderless full screen: the styles (GWL_STYLE,
// GWL_EXSTYLE; the old value, or 0), the outer rectangle in screen
// coordinates, the new place and size (SWP_FRAMECHANGED makes a changed
// style take effect; HWND_TOPMOST and HWND_NOTOPMOST set the topmost
// style), and the display the window is on with its bounds.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex);
LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
// host/window_scale.cpp: the outer rectangle around a client rectangle for
// a style (no menu).
BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags);
// Also host/display_choice.cpp: the display's bounds, its usable part (less
// what the desktop keeps for its panels) and MONITORINFOF_PRIMARY for the
// first display.
BOOL WINAPI GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi);
// host/display_choice.cpp: every display, the first one first, each with
// its bounds (hdc and lprcClip must be null); stops when the callback
// returns FALSE. FALSE, with the last error, when the displays cannot be
// listed (no display can be reached).
typedef BOOL(CALLBACK* MONITORENUMPROC)(HMONITOR, HDC, LPRECT, LPARAM);
BOOL WINAPI EnumDisplayMonitors(HDC hdc, const RECT* lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData);
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define HWND_TOP ((HWND)0)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_FRAMECHANGED 0x0020
#define SWP_NOOWNERZORDER 0x0200
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001

// ---- messages (platform/message_queue.cpp, key_messages.cpp, window_calls.cpp,
// and each backend's GetMessageA) ----
// host/win_main.cpp's message loop. Filters are not supported: hWnd must be
// null and both bounds 0. 0 once WM_QUIT comes.
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// host/win_main.cpp's message loop: TRUE for key presses; it makes no
// character messages, since nothing reads them.
BOOL WINAPI TranslateMessage(const MSG* lpMsg);
// host/win_main.cpp's message loop: the message to its window's procedure;
// a message for a window that is gone is dropped.
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg);
// host/window_proc.cpp, for every message it does not keep: WM_CLOSE
// destroys the window; Alt+F4 and the system menu's close ask for WM_CLOSE.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// host/win_main.cpp's worker posts WM_CLOSE when the effect ends. Safe from
// any thread; FALSE for a window that no longer exists.
BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// host/window_proc.cpp ends the message loop: WM_QUIT with this wParam comes
// after everything posted before it.
VOID WINAPI PostQuitMessage(int nExitCode);

// ---- GDI presentation (platform/gdi_present.cpp, dib_blit.cpp) ----------------
// host/present_frame.cpp, every frame on the worker: the ScreenFrame 1:1
// (mode 0) or stretched over the client area (modes 1 and 2). Both are safe
// from any thread and never wait for the window's thread. The one layout
// drawn is 16-bit BI_BITFIELDS with the RGB565 masks, top-down or
// bottom-up; positive sizes; SRCCOPY.
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc,
                             int ySrc, UINT StartScan, UINT cLines, const VOID* lpvBits,
                             const BITMAPINFO* lpbmi, UINT ColorUse);
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight,
                         int xSrc, int ySrc, int SrcWidth, int SrcHeight, const VOID* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);

// ---- dialogs (platform/dialog_calls.cpp, list_box.cpp) ----------------------------
// host/display_driver.cpp, once, before any other window exists: the modal
// dialog of the program's resource (103), with its own message loop; the
// procedure gets WM_INITDIALOG, then WM_COMMAND with the control's id in the
// low word of wParam (IDOK for Enter and the default button, IDCANCEL for
// Escape, Abbruch and the close box). Returns what the procedure gave
// EndDialog, or -1 when the dialog cannot be shown.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
// host/display_driver.cpp ends the dialog from its procedure with this result.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);
// host/display_driver.cpp fills and reads the dialog's sorted list box:
// LB_ADDSTRING (the row's index after sorting), LB_SETITEMDATA and
// LB_GETITEMDATA (one pointer-sized value per row), LB_SETCURSEL and
// LB_GETCURSEL (the selected row); LB_ERR for a row that does not exist.
LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                   LPARAM lParam);

// ---- DirectDraw (platform/direct_draw_*.cpp) ------------------------------------
typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID;
typedef GUID IID;
#define REFIID const IID&

#define DD_OK 0

#define DDSCL_FULLSCREEN 0x00000001L
#define DDSCL_ALLOWREBOOT 0x00000002L
#define DDSCL_NORMAL 0x00000008L
#define DDSCL_EXCLUSIVE 0x00000010L

#define DDSD_CAPS 0x00000001L
#define DDSD_BACKBUFFERCOUNT 0x00000020L

#define DDSCAPS_BACKBUFFER 0x00000004L
#define DDSCAPS_COMPLEX 0x00000008L
#define DDSCAPS_FLIP 0x00000010L
#define DDSCAPS_PRIMARYSURFACE 0x00000200L

#define DDLOCK_WAIT 0x00000001L
#define DDFLIP_WAIT 0x00000001L

typedef struct _DDSCAPS {
  DWORD dwCaps;
} DDSCAPS, *LPDDSCAPS;

typedef struct _DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFourCC;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
} DDPIXELFORMAT;

typedef struct _DDSURFACEDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;
  DWORD dwBackBufferCount;
  DWORD dwRefreshRate;
  DWORD dwAlphaBitDepth;
  DWORD dwReserved;
  LPVOID lpSurface;
  DWORD dwColorKeys[8];  // four colour keys of two words each
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
} DDSURFACEDESC, *LPDDSURFACEDESC;

static_assert(sizeof(DDPIXELFORMAT) == 32);
static_assert(sizeof(void*) != 4 || sizeof(DDSURFACEDESC) == 108);

struct IUnknown;
struct IDirectDraw;
struct IDirectDraw2;
struct IDirectDrawSurface;
typedef IDirectDraw* LPDIRECTDRAW;
typedef IDirectDraw2* LPDIRECTDRAW2;
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;

// The three methods every interface starts with.
#define LIGHTSOURCE_UNKNOWN_SLOTS(Self)                                  \
  HRESULT(WINAPI* QueryInterface)(Self*, REFIID riid, LPVOID* object); \
  ULONG(WINAPI* AddRef)(Self*);                                        \
  ULONG(WINAPI* Release)(Self*)
#define LIGHTSOURCE_UNKNOWN_METHODS(Self)                                                    \
  HRESULT QueryInterface(REFIID riid, LPVOID* object) { return lpVtbl->QueryInterface(this, riid, object); } \
  ULONG AddRef() { return lpVtbl->AddRef(this); }                                           \
  ULONG Release() { return lpVtbl->Release(this); }

struct IDirectDrawVtbl {
  LIGHTSOURCE_UNKNOWN_SLOTS(IDirectDraw);
  void* unused3to18[16];  // Compact .. Initialize
  HRESULT(WINAPI* RestoreDisplayMode)(IDirectDraw*);
  HRESULT(WINAPI* SetCooperativeLevel)(IDirectDraw*, HWND window, DWORD flags);
  void* unused21to22[2];  // SetDisplayMode (three arguments), WaitForVerticalBlank
};

struct IDirectDraw2Vtbl {
  LIGHTSOURCE_UNKNOWN_SLOTS(IDirectDraw2);
  void* unused3to5[3];  // Compact, CreateClipper, CreatePalette
  HRESULT(WINAPI* CreateSurface)(IDirectDraw2*, LPDDSURFACEDESC description,
                                 LPDIRECTDRAWSURFACE* surface, IUnknown* outer);
  void* unused7to18[12];  // DuplicateSurface .. Initialize
  HRESULT(WINAPI* RestoreDisplayMode)(IDirectDraw2*);
  HRESULT(WINAPI* SetCooperativeLevel)(IDirectDraw2*, HWND window, DWORD flags);
  HRESULT(WINAPI* SetDisplayMode)(IDirectDraw2*, DWORD width, DWORD height, DWORD bitsPerPixel,
                                  DWORD refreshRate, DWORD flags);
  void* unused22to23[2];  // WaitForVerticalBlank, GetAvailableVidMem
};

struct IDirectDrawSurfaceVtbl {
  LIGHTSOURCE_UNKNOWN_SLOTS(IDirectDrawSurface);
  void* unused3to10[8];  // AddAttachedSurface .. EnumOverlayZOrders
  HRESULT(WINAPI* Flip)(IDirectDrawSurface*, LPDIRECTDRAWSURFACE target, DWORD flags);
  HRESULT(WINAPI* GetAttachedSurface)(IDirectDrawSurface*, LPDDSCAPS caps,
                                      LPDIRECTDRAWSURFACE* surface);
  void* unused13to23[11];  // GetBltStatus .. Initialize
  HRESULT(WINAPI* IsLost)(IDirectDrawSurface*);
  HRESULT(WINAPI* Lock)(IDirectDrawSurface*, LPRECT rect, LPDDSURFACEDESC description,
                        DWORD flags, HANDLE event);
  void* unused26;  // ReleaseDC
  HRESULT(WINAPI* Restore)(IDirectDrawSurface*);
  void* unused28to31[4];  // SetClipper .. SetPalette
  HRESULT(WINAPI* Unlock)(IDirectDrawSurface*, LPVOID address);
  void* unused33to35[3];  // UpdateOverlay .. UpdateOverlayZOrder
};

static_assert(sizeof(IDirectDrawVtbl) == 23 * sizeof(void*));
static_assert(sizeof(IDirectDraw2Vtbl) == 24 * sizeof(void*));
static_assert(sizeof(IDirectDrawSurfaceVtbl) == 36 * sizeof(void*));

struct IUnknown {
  const void* lpVtbl;
};

// host/direct_draw.cpp: the DirectDraw object's first interface, for the
// cooperative level and for asking the second interface.
struct IDirectDraw {
  const IDirectDrawVtbl* lpVtbl;
  LIGHTSOURCE_UNKNOWN_METHODS(IDirectDraw)
  HRESULT RestoreDisplayMode() { return lpVtbl->RestoreDisplayMode(this); }
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) {
    return lpVtbl->SetCooperativeLevel(this, window, flags);
  }
};

// host/direct_draw.cpp: the second interface, for the display mode and the surfaces.
struct IDirectDraw2 {
  const IDirectDraw2Vtbl* lpVtbl;
  LIGHTSOURCE_UNKNOWN_METHODS(IDirectDraw2)
  HRESULT CreateSurface(LPDDSURFACEDESC description, LPDIRECTDRAWSURFACE* surface,
                        IUnknown* outer) {
    return lpVtbl->CreateSurface(this, description, surface, outer);
  }
  HRESULT RestoreDisplayMode() { return lpVtbl->RestoreDisplayMode(this); }
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) {
    return lpVtbl->SetCooperativeLevel(this, window, flags);
  }
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                         DWORD flags) {
    return lpVtbl->SetDisplayMode(this, width, height, bitsPerPixel, refreshRate, flags);
  }
};

// host/direct_draw.cpp, on the worker: the primary surface and its back buffer.
struct IDirectDrawSurface {
  const IDirectDrawSurfaceVtbl* lpVtbl;
  LIGHTSOURCE_UNKNOWN_METHODS(IDirectDrawSurface)
  HRESULT Flip(LPDIRECTDRAWSURFACE target, DWORD flags) { return lpVtbl->Flip(this, target, flags); }
  HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) {
    return lpVtbl->GetAttachedSurface(this, caps, surface);
  }
  HRESULT IsLost() { return lpVtbl->IsLost(this); }
  HRESULT Lock(LPRECT rect, LPDDSURFACEDESC description, DWORD flags, HANDLE event) {
    return lpVtbl->Lock(this, rect, description, flags, event);
  }
  HRESULT Restore() { return lpVtbl->Restore(this); }
  HRESULT Unlock(LPVOID address) { return lpVtbl->Unlock(this, address); }
};

#undef LIGHTSOURCE_UNKNOWN_SLOTS
#undef LIGHTSOURCE_UNKNOWN_METHODS

// The second interface of a DirectDraw object.
extern const IID IID_IDirectDraw2;

typedef BOOL(WINAPI* LPDDENUMCALLBACKA)(GUID* guid, LPSTR description, LPSTR name,
                                        LPVOID context);
// host/display_driver.cpp, once at start-up: one call of the callback per
// display driver (one per display), the primary display's with a null GUID,
// until the callback returns 0. DD_OK, or a failure when the drivers cannot
// be listed. The reported GUIDs stay valid for the whole run.
HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context);
// host/display_driver.cpp, with --display: the same drivers, each with the
// display it drives as EnumDisplayMonitors names it (flags: 0 or
// DDENUM_ATTACHEDSECONDARYDEVICES, which lists every display's).
typedef BOOL(WINAPI* LPDDENUMCALLBACKEXA)(GUID* guid, LPSTR description, LPSTR name, LPVOID context,
                                          HMONITOR monitor);
#define DDENUM_ATTACHEDSECONDARYDEVICES 0x00000001L
HRESULT WINAPI DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags);
// host/direct_draw.cpp, in display mode 3: the DirectDraw object of the
// driver named by guid (null: the primary display's), with one reference.
HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer);

// ---- the program's entry point (host/win_main.cpp), called by the SDL backend's main ----
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);
