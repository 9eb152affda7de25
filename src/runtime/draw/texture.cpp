// texture.cpp: CPU pictures with a lazily made SDL texture, and the resource-path texture cache.
// Every live Texture is registered so renderer_destroyed() can make them forget a renderer's copies.
#include "runtime/draw/texture.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "runtime/platform/files.h"
#include "runtime/platform/log.h"

namespace rt {

namespace {

// Deliberately leaked: cached textures die during static destruction and must still find the registry.
std::unordered_set<Texture*>& live_textures() {
    static auto* set = new std::unordered_set<Texture*>();
    return *set;
}

// Path -> texture, kept for the run: the interface's pictures, shared by every screen.
std::unordered_map<std::string, std::shared_ptr<Texture>>& texture_cache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Texture>>();
    return *cache;
}

// Path -> texture, kept only while something draws it: large pictures that one screen shows (a paint
// level's layers are about 2 MB each), which would otherwise pile up level after level.
std::unordered_map<std::string, std::weak_ptr<Texture>>& used_texture_cache() {
    static auto* cache = new std::unordered_map<std::string, std::weak_ptr<Texture>>();
    return *cache;
}

// Paths that failed to load, with the size of the file that failed (-1: missing), so each failure warns
// once. A failure is not cached for good: a file that arrives or changes later (the browser build
// fetches the paint pictures after the first frame) loads on the next try.
std::unordered_map<std::string, int64_t>& failed_paths() {
    static auto* failed = new std::unordered_map<std::string, int64_t>();
    return *failed;
}

std::shared_ptr<Texture> read_texture(const std::string& res_path) {
    auto& failed = failed_paths();
    auto known = failed.find(res_path);
    auto bytes = files::read_res(res_path);
    int64_t size = bytes ? (int64_t)bytes->size() : -1;
    if (known != failed.end() && known->second == size) return nullptr;  // the same failure again
    std::shared_ptr<Texture> tex;
    if (bytes) {
        if (auto img = decode_png(*bytes, res_path)) tex = Texture::from_image(std::move(*img));
    } else {
        warn("texture missing: " + res_path);
    }
    if (tex) failed.erase(res_path);
    else failed[res_path] = size;
    return tex;
}

}  // namespace

Texture::Texture(Image image) : _image(std::move(image)) {
    live_textures().insert(this);
    mark_dirty(0, 0, _image.width, _image.height);
}

Texture::~Texture() {
    live_textures().erase(this);
    if (_sdl) SDL_DestroyTexture(_sdl);
}

void Texture::update(Image image) {
    _image = std::move(image);
    _failed = false;
    mark_dirty(0, 0, _image.width, _image.height);
}

void Texture::update_region(int x, int y, const Image& part) {
    if (part.empty() || _image.empty()) return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(_image.width, x + part.width), y1 = std::min(_image.height, y + part.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row)
        std::copy_n(part.pixel(x0 - x, row - y), (size_t)(x1 - x0) * 4, _image.pixel(x0, row));
    mark_dirty(x0, y0, x1 - x0, y1 - y0);
}

void Texture::mark_dirty(int x, int y, int w, int h) {
    if (!_dirty) {
        _dx0 = x, _dy0 = y, _dx1 = x + w, _dy1 = y + h;
    } else {
        _dx0 = std::min(_dx0, x), _dy0 = std::min(_dy0, y);
        _dx1 = std::max(_dx1, x + w), _dy1 = std::max(_dy1, y + h);
    }
    _dirty = true;
}

void Texture::forget_renderer_copy() {
    _sdl = nullptr;
    _owner = nullptr;
    _sdl_w = _sdl_h = 0;
    mark_dirty(0, 0, _image.width, _image.height);
}

SDL_Texture* Texture::sdl_texture(SDL_Renderer* renderer) {
    if (!renderer || _image.empty() || _failed) return nullptr;
    if (_sdl && (_owner != renderer || _sdl_w != _image.width || _sdl_h != _image.height)) {
        SDL_DestroyTexture(_sdl);
        forget_renderer_copy();
    }
    if (!_sdl) {
        // RGBA32 is the byte order R, G, B, A in memory on every platform, which is how Image stores pixels.
        _sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, _image.width,
                                 _image.height);
        if (!_sdl) {
            warn("texture " + std::to_string(_image.width) + "x" + std::to_string(_image.height) +
                 ": cannot create (" + SDL_GetError() + ")");
            _failed = true;  // not retried (nor warned) every frame; new pixels retry
            return nullptr;
        }
        _owner = renderer;
        _sdl_w = _image.width;
        _sdl_h = _image.height;
        SDL_SetTextureBlendMode(_sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_sdl, SDL_ScaleModeLinear);
        mark_dirty(0, 0, _image.width, _image.height);
    }
    if (_dirty) {
        // Only the changed rows and columns go up: the glyph atlas adds one small glyph at a time.
        SDL_Rect r{_dx0, _dy0, _dx1 - _dx0, _dy1 - _dy0};
        if (r.w > 0 && r.h > 0) SDL_UpdateTexture(_sdl, &r, _image.pixel(r.x, r.y), _image.width * 4);
        _dirty = false;
    }
    return _sdl;
}

void renderer_destroyed(SDL_Renderer* renderer) {
    if (!renderer) return;
    for (Texture* t : live_textures())
        if (t->owner() == renderer) t->forget_renderer_copy();
}

std::shared_ptr<Texture> load_texture(const std::string& res_path) {
    auto& cache = texture_cache();
    if (auto it = cache.find(res_path); it != cache.end()) return it->second;
    std::shared_ptr<Texture> tex = read_texture(res_path);
    if (tex) cache.emplace(res_path, tex);
    return tex;
}

std::shared_ptr<Texture> load_texture_while_used(const std::string& res_path) {
    if (auto kept = cached_texture(res_path)) return kept;
    std::shared_ptr<Texture> tex = read_texture(res_path);
    if (tex) used_texture_cache()[res_path] = tex;
    return tex;
}

std::shared_ptr<Texture> cached_texture(const std::string& res_path) {
    auto& cache = texture_cache();
    if (auto it = cache.find(res_path); it != cache.end()) return it->second;
    auto& used = used_texture_cache();
    auto it = used.find(res_path);
    if (it == used.end()) return nullptr;
    if (auto tex = it->second.lock()) return tex;
    used.erase(it);
    return nullptr;
}

void trim_texture_cache() {
    auto& cache = texture_cache();
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.use_count() == 1) it = cache.erase(it);
        else ++it;
    }
    auto& used = used_texture_cache();
    for (auto it = used.begin(); it != used.end();) {
        if (it->second.expired()) it = used.erase(it);
        else ++it;
    }
}

bool texture_exists(const std::string& res_path) { return files::res_exists(res_path); }

void clear_texture_cache() {
    texture_cache().clear();
    used_texture_cache().clear();
    failed_paths().clear();
}

}  // namespace rt
