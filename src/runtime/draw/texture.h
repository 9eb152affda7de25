// texture.h: a picture the renderer can draw. Holds its pixels on the CPU and makes the GPU/renderer
// texture lazily on first draw, so textures can be built before a window exists (and in tests).
// Linear filtering. Textures from the resource tree are cached by path for the whole run.
// Renderer lifetime: SDL frees a renderer's textures with it, so whoever destroys a renderer calls
// renderer_destroyed() (just before or after SDL_DestroyRenderer); every texture then forgets its copy
// for that renderer and makes a new one for the next renderer it meets. Comparing renderer pointers alone
// would not do: a new renderer may be allocated at the address of the old one.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/draw/image.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace rt {

class Texture {
public:
    explicit Texture(Image image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    static std::shared_ptr<Texture> from_image(Image image) { return std::make_shared<Texture>(std::move(image)); }
    // A picture of a resource file whose pixels are decoded when first wanted (drawn, or image()).
    static std::shared_ptr<Texture> deferred(const std::string& res_path, int width, int height);

    int width() const { return _image.width; }
    int height() const { return _image.height; }
    Vec2 size() const { return {(float)_image.width, (float)_image.height}; }
    // The pixels; a picture whose pixels were let go after its upload reads them again from its file.
    const Image& image() const;
    // Replaces the pixels (same or new size); the renderer copy is refreshed on next draw.
    void update(Image image);
    // Replaces a sub-rectangle of the pixels (used by the glyph atlas).
    void update_region(int x, int y, const Image& part);
    // The renderer texture for `renderer`, created or refreshed as needed (null when there is no renderer).
    SDL_Texture* sdl_texture(SDL_Renderer* renderer);

    // Names the current pixels: unique in the process, new at every change, so two frames that draw
    // the same stamps drew the same pictures.
    uint64_t stamp() const { return _stamp; }

    // Forgets the renderer copy without destroying it (its renderer is gone or going).
    void forget_renderer_copy();
    SDL_Renderer* owner() const { return _owner; }
    // The resource file the pixels came from (load_texture sets it); such a picture may let its pixels
    // go once uploaded (release_pixels_after_upload) and read them again when they are wanted.
    void set_source(std::string res_path) { _source = std::move(res_path); }
    bool holds_pixels() const { return !_released; }

private:
    void mark_dirty(int x, int y, int w, int h);
    void restore_pixels() const;
    mutable Image _image;
    std::string _source;
    mutable bool _released = false;  // the pixels were let go; width and height stay
    SDL_Texture* _sdl = nullptr;
    SDL_Renderer* _owner = nullptr;
    bool _dirty = true;
    uint64_t _stamp = 0;
    bool _failed = false;                     // the renderer refused it; no retry until new pixels
    int _sdl_w = 0, _sdl_h = 0;               // size of the renderer copy
    int _dx0 = 0, _dy0 = 0, _dx1 = 0, _dy1 = 0;  // pixels changed since the last upload
};

// Called by the owner of a renderer when it is destroyed: textures drop their copies for it.
void renderer_destroyed(SDL_Renderer* renderer);

// With a window, the renderer's copy of an interface picture is the one that is drawn: keeping the
// decoded pixels as well doubles what the pictures cost (17 MB for the start screen). When on, a picture
// of the texture cache (load_texture) lets its pixels go after its first full upload and decodes its
// file again only if they are wanted (a new renderer, a read of image()); and load_texture reads only
// a picture's size, decoding it when it is first drawn (the start screen's hidden panels: 7 MB).
// Off by default (headless targets are remade by trim_memory, and tests read pixels).
void release_pixels_after_upload(bool on);

// Loads a PNG of the resource tree (path relative to the resource root, e.g. "assets/fx/star.png"),
// cached by path for the run. Missing or corrupt: warns once per path and returns null; a later call
// tries the file again.
std::shared_ptr<Texture> load_texture(const std::string& res_path);
// load_texture for large pictures of one screen: shared while something holds the texture, freed with
// the last holder, read again from the file after that.
std::shared_ptr<Texture> load_texture_while_used(const std::string& res_path);
// load_texture_while_used for several pictures at once (a paint level's layers): those not cached are
// decoded side by side on a few worker threads, one after another in the browser build. The answers
// follow the paths; null for a picture that cannot be loaded.
std::vector<std::shared_ptr<Texture>> load_textures_while_used(const std::vector<std::string>& res_paths);
// The texture of a path when either load has it cached and alive, else null (nothing is loaded).
std::shared_ptr<Texture> cached_texture(const std::string& res_path);
// True when the file exists in the resource tree (no warning).
bool texture_exists(const std::string& res_path);
// Drops the cached textures nothing else holds (they load again when next asked for), keeping those
// on screen: for a low-memory warning and a memory check.
void trim_texture_cache();
// Drops the texture cache (tests); waits for a prefetch still running and drops what it decoded.
void clear_texture_cache();

// Reads and decodes resource pictures on a worker thread, in the order `list_paths` (called on that
// thread) gives them, while the caller goes on (the first screen's pictures while the window and its
// renderer are made). load_texture takes a prefetched picture instead of decoding it, waiting for it
// if the worker has not reached it yet; a picture nobody asks for is dropped with the texture cache.
// One prefetch at a time: a second call while one runs is ignored. Nothing in the browser build, which
// has no threads.
void prefetch_textures(std::function<std::vector<std::string>()> list_paths);

}  // namespace rt
