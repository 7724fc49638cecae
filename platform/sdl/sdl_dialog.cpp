// The driver dialog over SDL: a real modal window laid out from the dialog
// data in resources/ (dialog units to pixels from the font's metrics),
// drawn with SDL2 and SDL2_ttf in a sans-serif font of the system. A group
// box, the sorted list box with a scroll bar when its rows do not fit,
// "&Ok" as the default button, "Abbruch"; the blank picture control keeps
// its place and draws nothing. Keyboard: arrows, Home, End, Page Up and
// Down in the list, Tab and Shift+Tab between the controls, Enter, Escape,
// Alt+O, Space on a button. Mouse: a click selects a row, a double click
// only selects it too, the buttons, the scroll bar and the wheel. The close
// box means Abbruch.
#include "platform/backend.h"

#if defined(LIGHTSOURCE_HAVE_SDL2_TTF)
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "platform/dialog_calls.h"
#include "platform/dialog_layout.h"
#include "platform/sdl/sdl_renderer_choice.h"
#include "platform/sdl/sdl_stop_signals.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window_manager.h"

namespace {

// Also the height of the arrow boxes at the bar's two ends.
constexpr int kScrollBarWidth = 16;
constexpr int kListInset = 2;  // the sunken border

const SDL_Color kFace = {212, 208, 200, 255};
const SDL_Color kLight = {255, 255, 255, 255};
const SDL_Color kShadow = {128, 128, 128, 255};
const SDL_Color kDark = {64, 64, 64, 255};
const SDL_Color kBlack = {0, 0, 0, 255};
const SDL_Color kWindow = {255, 255, 255, 255};
const SDL_Color kHighlight = {10, 36, 106, 255};
const SDL_Color kScrollTrack = {236, 233, 216, 255};

// What one run of the dialog needs. Window, renderer and font belong to the view and are released
// by CloseView; the dialog record belongs to the caller and holds the rows and the selection.
struct DialogView {
  DialogRecord* dialog = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  TTF_Font* font = nullptr;
  // Its control rectangles use the same index as the layout's controls.
  DialogPixels pixels;
  int focus = -1;     // control index with the keyboard focus
  int pressed = -1;   // button held down by the mouse
  int baseWidth = 1;  // the font's average character width
  // Kept between 0 and the row count less the visible rows, so the list shows no gap at its end
  // while there are rows to fill it.
  int topRow = 0;     // first row shown in the list
  // At least 1, because VisibleRows and ClickList divide by it.
  int rowHeight = 1;
};

// The 8-bit texts of the platform (its Western code page, of which Latin-1
// is the part in use here) as UTF-8 for the font.
std::string Utf8(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p < 0x80) {
      out += char(*p);
    } else {
      // Codes from 0x80 up become two bytes: 0xFC, a u with two dots, gives 0xC3 and 0xBC.
      out += char(0xC0 | (*p >> 6));
      out += char(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

int IndexOfKind(const DialogView& view, DialogControlKind kind) {
  for (int i = 0; i < view.dialog->layout->controlCount; ++i) {
    if (view.dialog->layout->controls[i].kind == kind) return i;
  }
  return -1;
}

const DialogControl& ControlAt(const DialogView& view, int index) {
  return view.dialog->layout->controls[index];
}

int IsTabStop(const DialogView& view, int index) {
  return (ControlAt(view, index).style & 0x00010000u) != 0;
}

int IsButton(const DialogView& view, int index) {
  DialogControlKind kind = ControlAt(view, index).kind;
  return kind == kButton || kind == kDefaultButton;
}

// ---- the list box's geometry --------------------------------------------------

PixelRect ListRect(const DialogView& view) { return view.pixels.controls[IndexOfKind(view, kListBox)]; }

int VisibleRows(const DialogView& view) {
  // ListRect needs a list box in the layout; BackendRunDialog turns down a layout without one
  // before this can be reached.
  PixelRect r = ListRect(view);
  // Only whole rows count: a list 100 pixels high with rows of 16 has 96 inside its border and
  // shows 6. A list too low for a single row still counts as showing one.
  return std::max(1, (r.height - 2 * kListInset) / view.rowHeight);
}

int RowCount(const DialogView& view) { return int(view.dialog->list.rows.size()); }

int HasScrollBar(const DialogView& view) { return RowCount(view) > VisibleRows(view); }

void KeepRowVisible(DialogView& view, int row) {
  int visible = VisibleRows(view);
  if (row < view.topRow) view.topRow = row;
  // Scrolls just as far as needed: with 6 rows shown from row 0, asking for row 8 makes row 3 the
  // top and row 8 the last.
  if (row >= view.topRow + visible) view.topRow = row - visible + 1;
  // When all rows fit, the upper limit is 0 and the list goes back to its start.
  view.topRow = std::clamp(view.topRow, 0, std::max(0, RowCount(view) - visible));
}

void Scroll(DialogView& view, int rows) {
  view.topRow = std::clamp(view.topRow + rows, 0, std::max(0, RowCount(view) - VisibleRows(view)));
}

// ---- drawing -------------------------------------------------------------------

void Fill(SDL_Renderer* renderer, SDL_Color colour, int x, int y, int w, int h) {
  SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
  SDL_Rect rect = {x, y, w, h};
  SDL_RenderFillRect(renderer, &rect);
}

void Line(SDL_Renderer* renderer, SDL_Color colour, int x1, int y1, int x2, int y2) {
  SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
  SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
}

// A frame of two lines a side: outer top-left / bottom-right, then inner.
void Edge(SDL_Renderer* renderer, PixelRect r, SDL_Color outerTopLeft, SDL_Color outerBottomRight,
          SDL_Color innerTopLeft, SDL_Color innerBottomRight) {
  // The last pixel inside the rectangle, since SDL draws both ends of a line: x 10 and width 5
  // give 14.
  int right = r.x + r.width - 1, bottom = r.y + r.height - 1;
  // The top and left lines stop one pixel short, which leaves the two shared corners to the bottom
  // and right colour.
  Line(renderer, outerTopLeft, r.x, r.y, right - 1, r.y);
  Line(renderer, outerTopLeft, r.x, r.y, r.x, bottom - 1);
  Line(renderer, outerBottomRight, r.x, bottom, right, bottom);
  Line(renderer, outerBottomRight, right, r.y, right, bottom);
  Line(renderer, innerTopLeft, r.x + 1, r.y + 1, right - 2, r.y + 1);
  Line(renderer, innerTopLeft, r.x + 1, r.y + 1, r.x + 1, bottom - 2);
  Line(renderer, innerBottomRight, r.x + 1, bottom - 1, right - 1, bottom - 1);
  Line(renderer, innerBottomRight, right - 1, r.y + 1, right - 1, bottom - 1);
}

void DottedRect(SDL_Renderer* renderer, int x, int y, int w, int h) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  for (int i = 0; i < w; i += 2) {
    SDL_RenderDrawPoint(renderer, x + i, y);
    SDL_RenderDrawPoint(renderer, x + i, y + h - 1);
  }
  for (int i = 0; i < h; i += 2) {
    SDL_RenderDrawPoint(renderer, x, y + i);
    SDL_RenderDrawPoint(renderer, x + w - 1, y + i);
  }
}

// Text with its mnemonic: "&" underlines the letter after it. Returns the
// width drawn; clipped to maxWidth when that is positive.
int Text(DialogView& view, const char* text, int x, int y, SDL_Color colour, int maxWidth = 0) {
  std::string shown, before;
  int mnemonic = -1;
  for (const char* p = text; *p; ++p) {
    if (*p == '&' && p[1] != 0 && p[1] != '&' && mnemonic < 0) {
      // Counted in the 8-bit text without the "&", so "&Ok" gives 0. The text is cut at this place
      // before it is turned into UTF-8, where a letter may take two bytes.
      mnemonic = int(shown.size());
      continue;
    }
    shown += *p;
  }
  if (shown.empty()) return 0;
  std::string utf8 = Utf8(shown.c_str());
  SDL_Surface* surface = TTF_RenderUTF8_Blended(view.font, utf8.c_str(), colour);
  if (surface == nullptr) return 0;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(view.renderer, surface);
  // Read now, as the surface is freed on the next line.
  int width = surface->w, height = surface->h;
  SDL_FreeSurface(surface);
  if (texture == nullptr) return 0;
  // Source and target get the same width, so text that is too long is cut off at the right and not
  // squeezed.
  SDL_Rect source = {0, 0, maxWidth > 0 ? std::min(width, maxWidth) : width, height};
  SDL_Rect target = {x, y, source.w, height};
  SDL_RenderCopy(view.renderer, texture, &source, &target);
  SDL_DestroyTexture(texture);
  if (mnemonic >= 0) {
    int start = 0, end = 0;
    // The underline runs from the width of the text before the letter to the width with the letter
    // included. For "&Ok" that is from 0 to the width of the "O".
    TTF_SizeUTF8(view.font, Utf8(shown.substr(0, size_t(mnemonic)).c_str()).c_str(), &start, nullptr);
    TTF_SizeUTF8(view.font, Utf8(shown.substr(0, size_t(mnemonic) + 1).c_str()).c_str(), &end, nullptr);
    int baseline = y + TTF_FontAscent(view.font) + 1;
    Line(view.renderer, colour, x + start, baseline, x + end - 1, baseline);
  }
  return source.w;
}

// Leaves out the "&", which takes no room on screen, so that a caption can be centred and the
// group box's gap measured.
int TextWidth(DialogView& view, const char* text) {
  std::string shown;
  for (const char* p = text; *p; ++p) {
    if (*p != '&') shown += *p;
  }
  int width = 0;
  TTF_SizeUTF8(view.font, Utf8(shown.c_str()).c_str(), &width, nullptr);
  return width;
}

void DrawGroupBox(DialogView& view, const DialogControl& c, PixelRect r) {
  // The frame starts at half the height of the text, so that the caption sits across its top line.
  // With a font 16 high and the box at y 10, the line is at 18 and the frame is 8 pixels shorter
  // than the box.
  int top = r.y + TTF_FontHeight(view.font) / 2;
  PixelRect frame = {r.x, top, r.width, r.height - (top - r.y)};
  Edge(view.renderer, frame, kShadow, kLight, kLight, kShadow);
  if (c.text != nullptr && c.text[0] != 0) {
    int textX = r.x + view.baseWidth;
    // Covers the frame's line behind the caption, with 2 pixels to spare on either side; it must
    // come after the frame and before the text.
    Fill(view.renderer, kFace, textX - 2, r.y, TextWidth(view, c.text) + 4, TTF_FontHeight(view.font));
    Text(view, c.text, textX, r.y, kBlack);
  }
}

void DrawButton(DialogView& view, int index, PixelRect r) {
  const DialogControl& c = ControlAt(view, index);
  const int isDefault = c.kind == kDefaultButton;
  const int down = view.pressed == index;
  Fill(view.renderer, kFace, r.x, r.y, r.width, r.height);
  PixelRect edge = r;
  if (isDefault) {
    SDL_SetRenderDrawColor(view.renderer, 0, 0, 0, 255);
    SDL_Rect outline = {r.x, r.y, r.width, r.height};
    SDL_RenderDrawRect(view.renderer, &outline);
    // The default button's black outline takes the outermost pixel, so its raised edge moves in by
    // one.
    edge = {r.x + 1, r.y + 1, r.width - 2, r.height - 2};
  }
  if (down) {
    SDL_SetRenderDrawColor(view.renderer, kShadow.r, kShadow.g, kShadow.b, 255);
    SDL_Rect inner = {edge.x, edge.y, edge.width, edge.height};
    SDL_RenderDrawRect(view.renderer, &inner);
  } else {
    Edge(view.renderer, edge, kLight, kDark, kFace, kShadow);
  }
  int width = TextWidth(view, c.text != nullptr ? c.text : "");
  int height = TTF_FontHeight(view.font);
  // Centred in the whole button; down is 0 or 1 and moves the caption one pixel right and down
  // while the button is held.
  int x = r.x + (r.width - width) / 2 + down, y = r.y + (r.height - height) / 2 + down;
  Text(view, c.text != nullptr ? c.text : "", x, y, kBlack);
  if (view.focus == index) DottedRect(view.renderer, edge.x + 3, edge.y + 3, edge.width - 6, edge.height - 6);
}

void DrawArrow(SDL_Renderer* renderer, int cx, int cy, int up) {
  // Four lines, 1, 3, 5 and 7 pixels wide, starting at the tip: the tip is the top line for up and
  // the bottom line for down.
  for (int i = 0; i < 4; ++i) {
    int y = up ? cy - 2 + i : cy + 1 - i;
    Line(renderer, kBlack, cx - i, y, cx + i, y);
  }
}

void DrawList(DialogView& view, int index, PixelRect r) {
  Edge(view.renderer, r, kShadow, kLight, kDark, kFace);
  const int scroll = HasScrollBar(view);
  const int innerX = r.x + kListInset, innerY = r.y + kListInset;
  // The scroll bar takes its width from the rows, and only when the rows do not fit.
  const int innerWidth = r.width - 2 * kListInset - (scroll ? kScrollBarWidth : 0);
  const int innerHeight = r.height - 2 * kListInset;
  Fill(view.renderer, kWindow, innerX, innerY, innerWidth, innerHeight);
  const ListBox& list = view.dialog->list;
  const int visible = VisibleRows(view);
  // Stops at the last row when there are fewer rows than places for them.
  for (int i = 0; i < visible && view.topRow + i < RowCount(view); ++i) {
    int row = view.topRow + i;
    int y = innerY + i * view.rowHeight;
    int selected = row == list.selected;
    if (selected) Fill(view.renderer, kHighlight, innerX, y, innerWidth, view.rowHeight);
    Text(view, list.rows[size_t(row)].text.c_str(), innerX + 2, y, selected ? kLight : kBlack,
         innerWidth - 4);
    // The dotted frame shows that the keys go to the list; the highlight alone stays when the
    // focus is elsewhere.
    if (selected && view.focus == index) DottedRect(view.renderer, innerX, y, innerWidth, view.rowHeight);
  }
  // Beyond this point there are more rows than visible ones, so the row count used as a divisor
  // below is not 0.
  if (!scroll) return;
  const int barX = innerX + innerWidth;
  Fill(view.renderer, kScrollTrack, barX, innerY, kScrollBarWidth, innerHeight);
  PixelRect upBox = {barX, innerY, kScrollBarWidth, kScrollBarWidth};
  PixelRect downBox = {barX, innerY + innerHeight - kScrollBarWidth, kScrollBarWidth, kScrollBarWidth};
  for (PixelRect box : {upBox, downBox}) {
    Fill(view.renderer, kFace, box.x, box.y, box.width, box.height);
    Edge(view.renderer, box, kLight, kDark, kFace, kShadow);
  }
  DrawArrow(view.renderer, upBox.x + kScrollBarWidth / 2, upBox.y + kScrollBarWidth / 2, 1);
  DrawArrow(view.renderer, downBox.x + kScrollBarWidth / 2, downBox.y + kScrollBarWidth / 2, 0);
  const int track = innerHeight - 2 * kScrollBarWidth;
  const int rows = RowCount(view);
  // The thumb has the share of the track that is in view: 6 of 24 rows on a track of 100 give 25
  // pixels. It does not get smaller than 8.
  const int thumb = std::max(8, track * visible / rows);
  // Spreads the free part of the track over the possible top rows. With 24 rows, 6 of them
  // visible, a track of 100 and a thumb of 25, top row 0 gives offset 0, row 9 gives 37 and row 18
  // gives 75, where the thumb touches the end.
  const int thumbY = innerY + kScrollBarWidth + (track - thumb) * view.topRow / std::max(1, rows - visible);
  PixelRect thumbBox = {barX, thumbY, kScrollBarWidth, thumb};
  Fill(view.renderer, kFace, thumbBox.x, thumbBox.y, thumbBox.width, thumbBox.height);
  Edge(view.renderer, thumbBox, kLight, kDark, kFace, kShadow);
}

void Draw(DialogView& view) {
  SDL_SetRenderDrawColor(view.renderer, kFace.r, kFace.g, kFace.b, 255);
  SDL_RenderClear(view.renderer);
  // Everything is painted anew in the layout's order, so a control listed later covers an earlier
  // one where they overlap.
  for (int i = 0; i < view.dialog->layout->controlCount; ++i) {
    const DialogControl& c = ControlAt(view, i);
    PixelRect r = view.pixels.controls[i];
    switch (c.kind) {
      case kGroupBox: DrawGroupBox(view, c, r); break;
      case kListBox: DrawList(view, i, r); break;
      case kDefaultButton:
      case kButton: DrawButton(view, i, r); break;
      case kPicture: break;  // no picture is ever set into it
    }
  }
  SDL_RenderPresent(view.renderer);
}

// ---- input --------------------------------------------------------------------

void SelectRow(DialogView& view, int row) {
  // An empty list has no row to choose, and the clamp below would get an upper limit of -1, under
  // its lower one.
  if (RowCount(view) == 0) return;
  // Lets the key handling pass rows beyond either end: Page Down near the end stops at the last
  // row.
  row = std::clamp(row, 0, RowCount(view) - 1);
  KeepRowVisible(view, row);
  // The selection is kept in the dialog record, not in the view; Draw reads it back from there.
  DialogClickRow(view.dialog, row);
}

void MoveFocus(DialogView& view, int step) {
  int count = view.dialog->layout->controlCount;
  if (count == 0) return;
  int index = view.focus < 0 ? 0 : view.focus;
  // At most one full round, so a layout in which no control takes the focus does not loop for
  // ever.
  for (int tries = 0; tries < count; ++tries) {
    // The added count keeps the result from going negative: from control 0 of 5, a step of -1
    // gives 4.
    index = (index + step + count) % count;
    if (IsTabStop(view, index)) {
      view.focus = index;
      return;
    }
  }
}

void PressButton(DialogView& view, int index) {
  // Sent by control id, so the dialog tells the buttons apart as it does the script's IDOK and
  // IDCANCEL.
  DialogCommand(view.dialog, ControlAt(view, index).id, 0);
}

void HandleKey(DialogView& view, const SDL_KeyboardEvent& key) {
  const int list = IndexOfKind(view, kListBox);
  const int onList = view.focus == list;
  const int current = view.dialog->list.selected;
  switch (key.keysym.sym) {
    case SDLK_ESCAPE: DialogPressEscape(view.dialog); return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // A button with the focus gets Enter itself, even when it is not the default one; otherwise
      // the dialog decides what Enter does.
      if (view.focus >= 0 && IsButton(view, view.focus)) {
        PressButton(view, view.focus);
      } else {
        DialogPressEnter(view.dialog);
      }
      return;
    case SDLK_SPACE:
      if (view.focus >= 0 && IsButton(view, view.focus)) PressButton(view, view.focus);
      return;
    case SDLK_TAB: MoveFocus(view, (key.keysym.mod & KMOD_SHIFT) ? -1 : 1); return;
    case SDLK_o:
      if (key.keysym.mod & KMOD_ALT) PressButton(view, IndexOfKind(view, kDefaultButton));
      return;
    default: break;
  }
  // The remaining keys move the selection and count only while the list has the focus.
  if (!onList) return;
  switch (key.keysym.sym) {
    // With no row selected, both Up and Down choose the first one.
    case SDLK_UP: SelectRow(view, current < 0 ? 0 : current - 1); break;
    case SDLK_DOWN: SelectRow(view, current < 0 ? 0 : current + 1); break;
    case SDLK_HOME: SelectRow(view, 0); break;
    case SDLK_END: SelectRow(view, RowCount(view) - 1); break;
    // A page is one row less than what is visible, so one row stays in view as a guide: with 6
    // visible, Page Up from row 10 goes to row 5.
    case SDLK_PAGEUP: SelectRow(view, current - (VisibleRows(view) - 1)); break;
    case SDLK_PAGEDOWN: SelectRow(view, current + (VisibleRows(view) - 1)); break;
    default: break;
  }
}

int ControlAtPoint(const DialogView& view, int x, int y) {
  for (int i = 0; i < view.dialog->layout->controlCount; ++i) {
    PixelRect r = view.pixels.controls[i];
    DialogControlKind kind = ControlAt(view, i).kind;
    // Group boxes and pictures are passed over, so that a frame listed before the controls inside
    // it does not take their clicks.
    if (kind != kListBox && kind != kButton && kind != kDefaultButton) continue;
    // The right and bottom limits lie outside, so two controls that touch do not share a pixel.
    if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height) return i;
  }
  return -1;
}

void ClickList(DialogView& view, int x, int y, int clicks) {
  PixelRect r = ListRect(view);
  const int innerY = r.y + kListInset;
  const int innerHeight = r.height - 2 * kListInset;
  // The same place where DrawList puts the bar; the two must be changed together.
  const int barX = r.x + r.width - kListInset - kScrollBarWidth;
  if (HasScrollBar(view) && x >= barX) {
    const int visible = VisibleRows(view);
    if (y < innerY + kScrollBarWidth) {
      Scroll(view, -1);
    } else if (y >= innerY + innerHeight - kScrollBarWidth) {
      Scroll(view, 1);
    } else {
      const int track = innerHeight - 2 * kScrollBarWidth;
      const int middle = innerY + kScrollBarWidth + track / 2;
      // A click between the arrows moves by a full page, up or down according to the half of the
      // track it falls in; the thumb's own place does not matter, and it cannot be dragged.
      Scroll(view, y < middle ? -visible : visible);
    }
    return;
  }
  int row = view.topRow + (y - innerY) / view.rowHeight;
  // The test on y is needed because the division rounds towards 0: a click one pixel above the
  // first row, on the border, would otherwise count as that row.
  if (y < innerY || row >= RowCount(view)) return;
  // The strip below the last whole row belongs to the next row, which may be partly out of view.
  // With 100 pixels inside and rows of 16, a click in the lowest 4 selects the seventh row, and
  // the list scrolls by one.
  KeepRowVisible(view, row);
  // A double click selects as a click does, and says so to the procedure.
  if (clicks >= 2) {
    DialogDoubleClickRow(view.dialog, row);
  } else {
    DialogClickRow(view.dialog, row);
  }
}

void HandleEvent(DialogView& view, const SDL_Event& event) {
  // Events for other windows of the program arrive in the same queue, so mouse, wheel and close
  // events are matched against this number.
  const Uint32 id = SDL_GetWindowID(view.window);
  switch (event.type) {
    case SDL_QUIT:
      DialogPressEscape(view.dialog);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == id && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        DialogPressEscape(view.dialog);  // the close box is Abbruch
      }
      break;
    case SDL_KEYDOWN:
      // Keys that carry no window are taken too, since the dialog is modal.
      if (event.key.windowID == id || event.key.windowID == 0) HandleKey(view, event.key);
      break;
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.windowID != id || event.button.button != SDL_BUTTON_LEFT) break;
      int index = ControlAtPoint(view, event.button.x, event.button.y);
      if (index < 0) break;
      // The focus moves when the mouse goes down, even if the button is then not pressed because
      // the mouse is let go elsewhere.
      if (IsTabStop(view, index)) view.focus = index;
      if (ControlAt(view, index).kind == kListBox) {
        ClickList(view, event.button.x, event.button.y, event.button.clicks);
      } else {
        // Only marks the button, which DrawButton then shows as held; the command waits for the
        // release.
        view.pressed = index;
      }
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (event.button.windowID != id || event.button.button != SDL_BUTTON_LEFT) break;
      int index = ControlAtPoint(view, event.button.x, event.button.y);
      int pressed = view.pressed;
      // Cleared wherever the mouse is let go, so that a button left before the release springs
      // back and does nothing.
      view.pressed = -1;
      // A button acts when the mouse is let go over it.
      if (pressed >= 0 && index == pressed) PressButton(view, pressed);
      break;
    }
    case SDL_MOUSEWHEEL:
      // Turning the wheel up moves three rows towards the start; a purely sideways turn moves
      // none.
      if (event.wheel.windowID == id) Scroll(view, event.wheel.y > 0 ? -3 : event.wheel.y < 0 ? 3 : 0);
      break;
    default:
      break;
  }
}

TTF_Font* OpenDialogFont(int points) {
  // The size is taken at 96 dots per inch whatever the screen's own density, so 9 points are 12
  // pixels.
  TTF_Font* font = TTF_OpenFontDPI(LIGHTSOURCE_DIALOG_FONT, points, 96, 96);
  return font;
}

// Also releases a view that is only partly built. The renderer goes before its window, and the
// font before TTF_Quit, which ends the library it came from.
void CloseView(DialogView& view) {
  if (view.renderer != nullptr) SDL_DestroyRenderer(view.renderer);
  if (view.window != nullptr) SDL_DestroyWindow(view.window);
  if (view.font != nullptr) TTF_CloseFont(view.font);
  TTF_Quit();
}

}  // namespace

int BackendRunDialog(DialogRecord* dialog) {
  // Returns 0 with nothing to release: when the video is not there, TTF_Init is not even called.
  if (!EnsureVideo() || TTF_Init() != 0) return 0;
  DialogView view;
  view.dialog = dialog;
  view.font = OpenDialogFont(dialog->layout->fontPoints);
  if (view.font == nullptr) {
    TTF_Quit();
    return 0;
  }
  int lettersWidth = 0;
  // The 52 letters are measured together, and DialogBaseWidth makes the average character width
  // from the sum.
  TTF_SizeUTF8(view.font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &lettersWidth, nullptr);
  const int baseWidth = DialogBaseWidth(lettersWidth);
  view.baseWidth = std::max(1, baseWidth);
  const int baseHeight = TTF_FontHeight(view.font);
  view.rowHeight = std::max(1, TTF_FontLineSkip(view.font));
  // Laid out before the window exists, because the window takes its client size from the result.
  // The list box is required since the list's geometry is looked up without a further check.
  if (!LayoutDialog(*dialog->layout, baseWidth, baseHeight, &view.pixels) ||
      IndexOfKind(view, kListBox) < 0) {
    CloseView(view);
    return 0;
  }
  // Created hidden and shown only after StartDialog, so that the user does not see the dialog
  // before it is set up.
  view.window = SDL_CreateWindow(Utf8(dialog->layout->caption).c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, view.pixels.clientWidth,
                                 view.pixels.clientHeight, SDL_WINDOW_HIDDEN);
  if (view.window != nullptr) view.renderer = CreateWindowRenderer(view.window);
  // Covers a failed window as well, as the renderer then stays null.
  if (view.renderer == nullptr) {
    CloseView(view);
    return 0;
  }
  // Comes after everything that can fail, so a return of 0 means that the dialog was not started.
  StartDialog(dialog);
  // The procedure returned 1 from WM_INITDIALOG: the focus goes to the
  // first control that takes it, the list box.
  view.focus = -1;
  for (int i = 0; i < dialog->layout->controlCount && view.focus < 0; ++i) {
    if (IsTabStop(view, i)) view.focus = i;
  }
  // A row selected during the start may lie below the part of the list shown first.
  if (dialog->list.selected >= 0) KeepRowVisible(view, dialog->list.selected);
  SDL_ShowWindow(view.window);
  KeepWindowSize(view.window);
  SDL_RaiseWindow(view.window);
  Draw(view);
  // The event handlers do not leave the loop themselves; they act on the dialog through its calls,
  // and its ended flag stops the loop.
  while (!dialog->ended) {
    // A stop signal closes the dialog as its close box does: the program
    // then ends in order, as it does on a stop signal anywhere else.
    if (StopSignalCame()) {
      DialogPressEscape(dialog);
      break;
    }
    SDL_Event event;
    // Waits at most 100 milliseconds, so that a stop signal is noticed soon even without input.
    // Events already waiting are then handled together before a single redraw.
    if (SDL_WaitEventTimeout(&event, 100)) {
      HandleEvent(view, event);
      while (!dialog->ended && SDL_PollEvent(&event)) HandleEvent(view, event);
    }
    // A dialog that has just ended is not painted once more; its view is closed next.
    if (!dialog->ended) Draw(view);
  }
  CloseView(view);
  return 1;
}

#else

// Built without SDL2_ttf the dialog cannot be drawn: it cannot be shown,
// and start-up reports that and ends. With one display it is never asked for.
int BackendRunDialog(DialogRecord*) { return 0; }

#endif
