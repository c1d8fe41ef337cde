// The window, input and image stacks, opened when a window, a gamepad, the
// clipboard or a picture first needs them: a headless run never does.
// The forwarders below the first are written by scripts/lazy_stubs.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/os/lazy_library.h"

namespace {
// Gives the forwarders for the SDL functions one common LazyLibrary. The object is a
// function-local static, so it is built when the first forwarder asks for it, even if that happens
// while other globals are still being initialised, and the language makes that construction happen
// once across threads. Sharing it matters: a separate object per forwarder would try the file
// again and log the same failure for each function called. Building it merely stores the names;
// the file is opened when a symbol is first looked up.
hvx::LazyLibrary& sdl_library() {
    // The first text completes the log messages, as in "cannot load the library for the window".
    // The list holds a single file name without a directory, so the dynamic loader searches its
    // usual places for it, and there is no second name to try if that fails.
    static hvx::LazyLibrary lib("the window", {"libSDL2-2.0.so.0"});
    return lib;
}
// The image functions live in a library of their own, so they have their own object, with a
// separate handle, once-flag and failure text. A program that never loads or saves a picture never
// opens it, and a failure here leaves the window functions usable. A forwarder must name the
// library that exports its function: the lookup goes through that library's handle, and a wrong
// choice can end in the fallback value.
hvx::LazyLibrary& sdl_image_library() {
    // As with the window library, the reference returned stays usable until the statics are
    // destroyed at exit. LazyLibrary has no code that closes the handle, so the function pointers
    // that the forwarders keep are not invalidated by it.
    static hvx::LazyLibrary lib("pictures", {"libSDL2_image-2.0.so.0"});
    return lib;
}
} // namespace

// Without the library its own error text is why it is missing.
extern "C" const char* SDL_GetError(void) {
    // The pointer is looked up on the first call and kept, a null one included, so a missing
    // library or function is not searched for again. This forwarder is spelled out because the
    // macro's fallback would be a null pointer here, while callers expect SDL_GetError to give a
    // string they can print straight away. decltype takes the function type from the SDL header,
    // so the pointer is called with the declared signature.
    static const auto f = hvx::lazy_function<decltype(SDL_GetError)>(sdl_library(), "SDL_GetError");
    // A caller that sees a window call fail and prints SDL_GetError thus gets the loader's reason.
    // The text belongs to the static library object, so the pointer does not dangle after the
    // return. If the library opened but lacks this function, the text is empty.
    return f ? f() : sdl_library().failure().c_str();
}

// The arguments are library, return type, name, parameters, call arguments and an optional
// fallback. Without a fallback the result is zero: IMG_Load returns null, as for an unreadable
// picture, and SDL_PollEvent returns 0, which ends an event loop. Where zero would mean success,
// as with SDL_InitSubSystem, -1 makes the caller take its failure path.
// SDL_GetPerformanceFrequency falls back to 1 so that dividing by it stays defined. Return type
// and parameters must match the SDL header, since each line defines the function declared there.
HVX_LAZY_CALL(sdl_image_library(), SDL_Surface *, IMG_Load, (const char *file), (file))
HVX_LAZY_CALL(sdl_image_library(), int, IMG_SavePNG, (SDL_Surface *surface, const char *file), (surface, file), -1)
HVX_LAZY_CALL(sdl_image_library(), SDL_Surface *, IMG_LoadPNG_RW, (SDL_RWops *src), (src))
HVX_LAZY_CALL(sdl_library(), SDL_GameController *, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
HVX_LAZY_CALL(sdl_library(), SDL_Joystick *, SDL_GameControllerGetJoystick, (SDL_GameController *gamecontroller), (gamecontroller))
HVX_LAZY_CALL(sdl_library(), SDL_Joystick *, SDL_JoystickFromInstanceID, (SDL_JoystickID instance_id), (instance_id))
HVX_LAZY_CALL(sdl_library(), SDL_JoystickID, SDL_JoystickGetDeviceInstanceID, (int device_index), (device_index), -1)
HVX_LAZY_CALL(sdl_library(), SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick *joystick), (joystick), -1)
HVX_LAZY_CALL(sdl_library(), SDL_RWops *, SDL_RWFromConstMem, (const void *mem, int size), (mem, size))
HVX_LAZY_CALL(sdl_library(), SDL_Renderer *, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags), (window, index, flags))
HVX_LAZY_CALL(sdl_library(), SDL_Renderer *, SDL_GetRenderer, (SDL_Window * window), (window))
HVX_LAZY_CALL(sdl_library(), SDL_Surface *, SDL_ConvertSurfaceFormat, (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
HVX_LAZY_CALL(sdl_library(), SDL_Surface *, SDL_CreateRGBSurfaceWithFormatFrom, (void *pixels, int width, int height, int depth, int pitch, Uint32 format), (pixels, width, height, depth, pitch, format))
HVX_LAZY_CALL(sdl_library(), SDL_Texture *, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h))
HVX_LAZY_CALL(sdl_library(), SDL_Window *, SDL_CreateWindow, (const char *title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
HVX_LAZY_CALL(sdl_library(), SDL_bool, SDL_HasClipboardText, (void), ())
HVX_LAZY_CALL(sdl_library(), SDL_bool, SDL_HasScreenKeyboardSupport, (void), ())
HVX_LAZY_CALL(sdl_library(), SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
HVX_LAZY_CALL(sdl_library(), SDL_bool, SDL_IsScreenKeyboardShown, (SDL_Window *window), (window))
HVX_LAZY_CALL(sdl_library(), SDL_bool, SDL_IsTextInputActive, (void), ())
HVX_LAZY_CALL(sdl_library(), SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value))
HVX_LAZY_CALL(sdl_library(), Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
HVX_LAZY_CALL(sdl_library(), Uint32, SDL_WasInit, (Uint32 flags), (flags))
HVX_LAZY_CALL(sdl_library(), Uint64, SDL_GetPerformanceCounter, (void), ())
HVX_LAZY_CALL(sdl_library(), Uint64, SDL_GetPerformanceFrequency, (void), (), 1)
HVX_LAZY_CALL(sdl_library(), char *, SDL_GetClipboardText, (void), ())
HVX_LAZY_CALL(sdl_library(), const char *, SDL_GameControllerName, (SDL_GameController *gamecontroller), (gamecontroller))
HVX_LAZY_CALL(sdl_library(), const char *, SDL_GetCurrentVideoDriver, (void), ())
HVX_LAZY_CALL(sdl_library(), const char *, SDL_GetWindowTitle, (SDL_Window * window), (window))
HVX_LAZY_CALL(sdl_library(), int, SDL_GetDesktopDisplayMode, (int displayIndex, SDL_DisplayMode * mode), (displayIndex, mode), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect * rect), (displayIndex, rect), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo * info), (renderer, info), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int *w, int *h), (renderer, w, h), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))
HVX_LAZY_CALL(sdl_library(), int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_JoystickAttachVirtual, (SDL_JoystickType type, int naxes, int nbuttons, int nhats), (type, naxes, nbuttons, nhats), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_JoystickDetachVirtual, (int device_index), (device_index), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_JoystickSetVirtualAxis, (SDL_Joystick *joystick, int axis, Sint16 value), (joystick, axis, value))
HVX_LAZY_CALL(sdl_library(), int, SDL_JoystickSetVirtualButton, (SDL_Joystick *joystick, int button, Uint8 value), (joystick, button, value))
HVX_LAZY_CALL(sdl_library(), int, SDL_LockSurface, (SDL_Surface * surface), (surface), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_NumJoysticks, (void), ())
HVX_LAZY_CALL(sdl_library(), int, SDL_PollEvent, (SDL_Event * event), (event))
HVX_LAZY_CALL(sdl_library(), int, SDL_RWclose, (SDL_RWops *context), (context), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_RenderCopy, (SDL_Renderer * renderer, SDL_Texture * texture, const SDL_Rect * srcrect, const SDL_Rect * dstrect), (renderer, texture, srcrect, dstrect), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_RenderReadPixels, (SDL_Renderer * renderer, const SDL_Rect * rect, Uint32 format, void *pixels, int pitch), (renderer, rect, format, pixels, pitch), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_RenderSetVSync, (SDL_Renderer* renderer, int vsync), (renderer, vsync), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_SetClipboardText, (const char *text), (text), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
HVX_LAZY_CALL(sdl_library(), int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect * rect, const void *pixels, int pitch), (texture, rect, pixels, pitch), -1)
HVX_LAZY_CALL(sdl_library(), void, SDL_Delay, (Uint32 ms), (ms))
HVX_LAZY_CALL(sdl_library(), void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
HVX_LAZY_CALL(sdl_library(), void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
HVX_LAZY_CALL(sdl_library(), void, SDL_DestroyWindow, (SDL_Window * window), (window))
HVX_LAZY_CALL(sdl_library(), void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
HVX_LAZY_CALL(sdl_library(), void, SDL_GameControllerClose, (SDL_GameController *gamecontroller), (gamecontroller))
HVX_LAZY_CALL(sdl_library(), void, SDL_GameControllerUpdate, (void), ())
HVX_LAZY_CALL(sdl_library(), void, SDL_GetWindowMinimumSize, (SDL_Window * window, int *w, int *h), (window, w, h))
HVX_LAZY_CALL(sdl_library(), void, SDL_GetWindowPosition, (SDL_Window * window, int *x, int *y), (window, x, y))
HVX_LAZY_CALL(sdl_library(), void, SDL_GetWindowSize, (SDL_Window * window, int *w, int *h), (window, w, h))
HVX_LAZY_CALL(sdl_library(), void, SDL_QuitSubSystem, (Uint32 flags), (flags))
HVX_LAZY_CALL(sdl_library(), void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
HVX_LAZY_CALL(sdl_library(), void, SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h), (window, min_w, min_h))
HVX_LAZY_CALL(sdl_library(), void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))
HVX_LAZY_CALL(sdl_library(), void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
HVX_LAZY_CALL(sdl_library(), void, SDL_SetWindowTitle, (SDL_Window * window, const char *title), (window, title))
HVX_LAZY_CALL(sdl_library(), void, SDL_StartTextInput, (void), ())
HVX_LAZY_CALL(sdl_library(), void, SDL_StopTextInput, (void), ())
HVX_LAZY_CALL(sdl_library(), void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
HVX_LAZY_CALL(sdl_library(), void, SDL_free, (void *mem), (mem))
