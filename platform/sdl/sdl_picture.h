// A window's client picture shown with an SDL renderer.
#pragma once
#include <SDL.h>

#include "platform/client_picture.h"

// The textures it is shown from, made and remade to the sizes needed.
struct SdlPictureTextures {
  SDL_Texture* picture = nullptr;
  int pictureWidth = 0;
  int pictureHeight = 0;
  SDL_Texture* canvas = nullptr;
  int canvasWidth = 0;
  int canvasHeight = 0;
  SDL_Surface* staging = nullptr;  // for window pixels of another layout than 0x00RRGGBB
  PictureScratch scratch;
};

// 1 when the renderer enlarges a texture by whole numbers exactly as
// DrawDib does (each texture pixel an exact block), so that the picture's
// texture may keep the source's size: every renderer but SDL's software
// one, which is exact too but slower at it than the layer's own rows.
int RendererEnlargesTextures(SDL_Renderer* renderer);

// Draws the client picture over the renderer's whole output, ready to be
// presented. An output a whole number of times the client area (a display
// that scales windows) enlarges everything by that number; at any other
// ratio the picture goes into the canvas and the canvas is stretched over
// the output. 1, or 0 when a texture could not be had.
int DrawClientPicture(SDL_Renderer* renderer, ClientPicture* picture, SdlPictureTextures* textures);

// Draws the client picture into a window's own pixels (its surface, of the
// client area's size), ready for SDL_UpdateWindowSurface. The picture is
// one planned for the texture at the client area's size (enlarge 0): it is
// filled in place. Pixels of another layout are drawn through a staging
// surface that SDL converts from. 1, or 0 when the surface does not fit.
int DrawClientPictureOnSurface(SDL_Surface* surface, ClientPicture* picture, SdlPictureTextures* textures);

void ReleasePictureTextures(SdlPictureTextures* textures);
