/*
 * Paints a client picture either through streaming textures and a renderer, or straight into a
 * surface's memory. Both routes lay down the canvas or the fill colour first and put the picture
 * over it, and both get the picture's pixels from FillPictureTexture. Textures, staging surface
 * and scratch stay in the caller's SdlPictureTextures between calls, so the renderer route uploads
 * again only what is new or flagged as changed. Showing the result is left to the caller, and
 * ReleasePictureTextures has to run before the renderer is destroyed, since its textures go with
 * it.
 */
#include "platform/sdl/sdl_picture.h"

#include <cstring>

namespace {

// A streaming texture of 0x00RRGGBB pixels of that size, kept while the
// size stays; *made says whether it is a new one (its pixels undefined).
SDL_Texture* TextureOfSize(SDL_Renderer* renderer, SDL_Texture** texture, int* width, int* height, int wanted,
                           int wantedHeight, bool* made) {
  *made = false;
  if (*texture != nullptr && *width == wanted && *height == wantedHeight) return *texture;
  // The old texture goes first; if the new one cannot be made, the null pointer and 0 x 0 size
  // make the next call try again.
  if (*texture != nullptr) SDL_DestroyTexture(*texture);
  *texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, wanted, wantedHeight);
  *width = *texture != nullptr ? wanted : 0;
  *height = *texture != nullptr ? wantedHeight : 0;
  if (*texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(*texture, SDL_BLENDMODE_NONE);
  // Nearest keeps each texture pixel a sharp block when SDL_RenderCopy enlarges it.
  SDL_SetTextureScaleMode(*texture, SDL_ScaleModeNearest);
  *made = true;
  return *texture;
}

// The parts of the client area around the picture's rectangle, in output
// pixels: above and below across the whole width, left and right beside it.
int AreasAround(const ClientPicture& picture, int scaleX, int scaleY, SDL_Rect* areas) {
  // For example, a 640 x 480 picture at (80, 60) in an 800 x 600 client area leaves {0, 0, 800,
  // 60}, {0, 540, 800, 60}, {0, 60, 80, 480} and {720, 60, 80, 480}; at scale 2 the last becomes
  // {1440, 120, 160, 960}.
  const int x = picture.plan.x.start, y = picture.plan.y.start;
  const int width = picture.plan.x.length, height = picture.plan.y.length;
  const SDL_Rect candidates[4] = {{0, 0, picture.width, y},
                                  {0, y + height, picture.width, picture.height - y - height},
                                  {0, y, x, height},
                                  {x + width, y, picture.width - x - width, height}};
  int count = 0;
  for (const SDL_Rect& area : candidates) {
    // A picture that reaches an edge leaves no strip there, so the count runs from 0 to 4 and the
    // caller's array needs room for four.
    if (area.w > 0 && area.h > 0) {
      areas[count++] = {area.x * scaleX, area.y * scaleY, area.w * scaleX, area.h * scaleY};
    }
  }
  return count;
}

}  // namespace

int RendererEnlargesTextures(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") != 0;
}

int DrawClientPicture(SDL_Renderer* renderer, ClientPicture* picture, SdlPictureTextures* textures) {
  int outputWidth = picture->width, outputHeight = picture->height;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  // The client size divides here, so it must not be zero; PresentWindow returns before that. An
  // 800 x 600 area on a 1600 x 1200 output gives scales 2 and 2, while 1200 x 900 leaves a
  // remainder and is not whole.
  const bool whole = outputWidth > 0 && outputHeight > 0 && outputWidth % picture->width == 0 &&
                     outputHeight % picture->height == 0;
  // Must come before useCanvas and hasPicture are read, because it changes what there is to draw.
  if (!whole) MaterialiseClientPicture(picture);
  const int scaleX = whole ? outputWidth / picture->width : 1;
  const int scaleY = whole ? outputHeight / picture->height : 1;
  bool made = false;
  if (picture->useCanvas) {
    SDL_Texture* canvas = TextureOfSize(renderer, &textures->canvas, &textures->canvasWidth,
                                        &textures->canvasHeight, picture->width, picture->height, &made);
    if (canvas == nullptr) return 0;
    // A new texture has undefined pixels, so it is filled even when the canvas has not changed.
    if (made || picture->canvasChanged) {
      SDL_UpdateTexture(canvas, nullptr, picture->canvas.data(), picture->width * 4);
      picture->canvasChanged = 0;
    }
    SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
  } else {
    SDL_SetRenderDrawColor(renderer, Uint8(picture->fill >> 16), Uint8(picture->fill >> 8), Uint8(picture->fill),
                           255);
    // With a picture only the strips around it are filled, as the picture covers the rest.
    if (picture->hasPicture) {
      SDL_Rect areas[4];
      const int count = AreasAround(*picture, scaleX, scaleY, areas);
      if (count > 0) SDL_RenderFillRects(renderer, areas, count);
    } else {
      SDL_RenderClear(renderer);
    }
  }
  if (picture->hasPicture) {
    const PicturePlan& plan = picture->plan;
    SDL_Texture* texture = TextureOfSize(renderer, &textures->picture, &textures->pictureWidth,
                                         &textures->pictureHeight, plan.x.texture, plan.y.texture, &made);
    if (texture == nullptr) return 0;
    if (made || picture->pictureChanged) {
      void* pixels = nullptr;
      int pitch = 0;
      // On failure pictureChanged stays set, so the next call fills the texture again.
      if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return 0;
      FillPictureTexture(picture->draw, plan, static_cast<uint32_t*>(pixels), pitch, &textures->scratch);
      SDL_UnlockTexture(texture);
      picture->pictureChanged = 0;
    }
    // A 320-pixel-wide texture with an on-screen length of 640 and scale 2 is stretched to 1280,
    // four output pixels for each of its own.
    const SDL_Rect target = {plan.x.start * scaleX, plan.y.start * scaleY, plan.x.length * scaleX,
                             plan.y.length * scaleY};
    SDL_RenderCopy(renderer, texture, nullptr, &target);
  }
  return 1;
}

int DrawClientPictureOnSurface(SDL_Surface* surface, ClientPicture* picture, SdlPictureTextures* textures) {
  if (surface->w != picture->width || surface->h != picture->height) return 0;
  // A picture planned for a renderer that enlarges goes in with DrawDib.
  if (picture->hasPicture && (picture->plan.x.texture != picture->plan.x.length ||
                              picture->plan.y.texture != picture->plan.y.length)) {
    MaterialiseClientPicture(picture);
  }
  SDL_Surface* target = surface;
  // The code below writes 4-byte 0x00RRGGBB pixels directly, so any other layout needs the staging
  // surface.
  if (surface->format->format != SDL_PIXELFORMAT_RGB888) {
    if (textures->staging == nullptr || textures->staging->w != surface->w || textures->staging->h != surface->h) {
      if (textures->staging != nullptr) SDL_FreeSurface(textures->staging);
      textures->staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
      if (textures->staging == nullptr) return 0;
      SDL_SetSurfaceBlendMode(textures->staging, SDL_BLENDMODE_NONE);
    }
    target = textures->staging;
  }
  // The pixel pointer is read only after locking, as a surface that needs a lock has no dependable
  // one before it.
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return 0;
  uint8_t* const pixels = static_cast<uint8_t*>(target->pixels);
  if (picture->useCanvas) {
    // Rows are copied singly because the surface's pitch can be wider than the canvas row. The
    // target offset counts bytes, the canvas offset pixels.
    for (int y = 0; y < picture->height; ++y) {
      std::memcpy(pixels + int64_t(y) * target->pitch, picture->canvas.data() + int64_t(y) * picture->width,
                  size_t(picture->width) * 4);
    }
  } else {
    SDL_Rect areas[4];
    const int count = picture->hasPicture ? AreasAround(*picture, 1, 1, areas) : 1;
    if (!picture->hasPicture) areas[0] = {0, 0, picture->width, picture->height};
    const Uint32 fill = SDL_MapRGB(target->format, Uint8(picture->fill >> 16), Uint8(picture->fill >> 8),
                                   Uint8(picture->fill));
    for (int i = 0; i < count; ++i) SDL_FillRect(target, &areas[i], fill);
  }
  if (picture->hasPicture) {
    const PicturePlan& plan = picture->plan;
    // With a start of (80, 60) and a pitch of 3200, the corner lies 60 * 3200 + 80 * 4 = 192320
    // bytes in.
    uint8_t* corner = pixels + int64_t(plan.y.start) * target->pitch + int64_t(plan.x.start) * 4;
    FillPictureTexture(picture->draw, plan, reinterpret_cast<uint32_t*>(corner), target->pitch, &textures->scratch);
  }
  // Unlocking comes before the blit, which SDL refuses on a locked surface.
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  // This route repaints everything without consulting these flags, so a retry after a failed blit
  // still draws the full picture.
  picture->pictureChanged = 0;
  picture->canvasChanged = 0;
  if (target != surface && SDL_BlitSurface(target, nullptr, surface, nullptr) != 0) return 0;
  return 1;
}

void ReleasePictureTextures(SdlPictureTextures* textures) {
  if (textures->staging != nullptr) SDL_FreeSurface(textures->staging);
  // Nulls and zero sizes let a second release do nothing and a later draw start afresh.
  textures->staging = nullptr;
  if (textures->picture != nullptr) SDL_DestroyTexture(textures->picture);
  if (textures->canvas != nullptr) SDL_DestroyTexture(textures->canvas);
  textures->picture = nullptr;
  textures->canvas = nullptr;
  textures->pictureWidth = textures->pictureHeight = 0;
  textures->canvasWidth = textures->canvasHeight = 0;
}
