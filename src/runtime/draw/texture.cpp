// texture.cpp: CPU pictures with a lazily made SDL texture, and the resource-path texture cache.
// Every live Texture is registered so renderer_destroyed() can make them forget a renderer's copies.
#include "runtime/draw/texture.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "runtime/platform/files.h"
#include "runtime/platform/large_blocks.h"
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

bool g_release_pixels = false;

// The last stamp handed out; 0 is never a texture's.
uint64_t g_last_stamp = 0;

// Pictures decoded ahead on the prefetch worker. Only the worker decodes and only the main thread takes
// or drops, under the mutex; a path in `queued` is still to come, one in `done` is ready (nullopt when
// it could not be read or decoded, which the worker has already reported; `sizes` holds its file size).
struct Prefetch {
    std::mutex mutex;
    std::condition_variable ready;
    std::unordered_set<std::string> queued;
    std::unordered_map<std::string, std::optional<Image>> done;
    std::unordered_map<std::string, int64_t> sizes;
    bool listing = false;  // the worker is still making its list: any path may yet be queued
    std::thread worker;
};

// Deliberately leaked like the caches: a worker still running at exit must find it.
Prefetch& prefetch() {
    static auto* p = new Prefetch();
    return *p;
}

void run_prefetch(std::function<std::vector<std::string>()> list_paths) {
    Prefetch& p = prefetch();
    std::vector<std::string> paths = list_paths ? list_paths() : std::vector<std::string>{};
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        for (const std::string& path : paths) p.queued.insert(path);
        p.listing = false;
    }
    p.ready.notify_all();
    for (const std::string& path : paths) {
        {
            std::lock_guard<std::mutex> lock(p.mutex);
            if (!p.queued.count(path)) continue;  // dropped with the cache
        }
        auto bytes = files::read_res(path);
        std::optional<Image> img;
        if (bytes) img = decode_png(*bytes, path);
        std::lock_guard<std::mutex> lock(p.mutex);
        if (!p.queued.erase(path)) continue;  // dropped meanwhile, or listed twice
        p.sizes[path] = bytes ? (int64_t)bytes->size() : -1;
        p.done[path] = std::move(img);
        p.ready.notify_all();
    }
}

// The prefetched picture of a path, waiting for the worker when it is still to come; false when the
// path was never prefetched. `img` stays empty when the worker could not read or decode it.
bool take_prefetched(const std::string& res_path, std::optional<Image>& img, int64_t& size) {
    Prefetch& p = prefetch();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.ready.wait(lock, [&] { return !p.listing; });
    if (!p.queued.count(res_path) && !p.done.count(res_path)) return false;
    p.ready.wait(lock, [&] { return p.done.count(res_path) > 0; });
    img = std::move(p.done[res_path]);
    size = p.sizes[res_path];
    p.done.erase(res_path);
    p.sizes.erase(res_path);
    return true;
}

// The first step of reading a picture, on the main thread: a prefetched picture, a missing file or a
// failure already told for a file of the same size settle it (`texture`, null for a failure); otherwise
// `bytes` are left to decode.
struct Reading {
    bool settled = false;
    std::shared_ptr<Texture> texture;
    std::optional<std::string> bytes;
};

Reading start_reading(const std::string& res_path) {
    Reading r;
    std::optional<Image> prefetched;
    int64_t prefetched_size = -1;
    auto& failed = failed_paths();
    if (take_prefetched(res_path, prefetched, prefetched_size)) {
        // The worker reported a failure already; this remembers it as a reading here would.
        r.settled = true;
        if (!prefetched) {
            if (prefetched_size < 0) warn("texture missing: " + res_path);
            failed[res_path] = prefetched_size;
            return r;
        }
        failed.erase(res_path);
        r.texture = Texture::from_image(std::move(*prefetched));
        return r;
    }
    auto known = failed.find(res_path);
    r.bytes = files::read_res(res_path);
    int64_t size = r.bytes ? (int64_t)r.bytes->size() : -1;
    if (known != failed.end() && known->second == size) {
        r.settled = true;  // the same failure again
    } else if (!r.bytes) {
        warn("texture missing: " + res_path);
        failed[res_path] = -1;
        r.settled = true;
    }
    return r;
}

// The last step, on the main thread: the decoded pixels as a texture, or the failure remembered with
// the file's size so it is told once.
std::shared_ptr<Texture> finish_reading(const std::string& res_path, const Reading& r, std::optional<Image> img) {
    if (!img) {
        failed_paths()[res_path] = (int64_t)r.bytes->size();
        return nullptr;
    }
    failed_paths().erase(res_path);
    return Texture::from_image(std::move(*img));
}

std::shared_ptr<Texture> read_texture(const std::string& res_path, bool deferred = false) {
    Reading r = start_reading(res_path);
    if (r.settled) return r.texture;
    if (deferred) {
        // Only the size now (a layout needs it); the pixels when the picture is first drawn, which a
        // panel that is never opened never is. Pictures over 4096 a side (none of the interface's)
        // decode now, so a damaged one is refused here and never stands in as a huge clear picture.
        int w = 0, h = 0, channels = 0;
        auto data = reinterpret_cast<const stbi_uc*>(r.bytes->data());
        if (r.bytes->size() <= (size_t)INT32_MAX && stbi_info_from_memory(data, (int)r.bytes->size(), &w, &h, &channels) &&
            w > 0 && h > 0 && w <= 4096 && h <= 4096) {
            failed_paths().erase(res_path);
            return Texture::deferred(res_path, w, h);
        }
    }
    return finish_reading(res_path, r, decode_png(*r.bytes, res_path));
}

// Runs job(i) for every item, on up to three threads besides the caller's own: a level's 7 to 13
// layers take three or four rounds, and each decoding thread holds megabytes of scratch at its peak
// (more threads buy a round at most and leave a phone's other work fewer cores). The browser build has
// no threads, and a thread the system refuses leaves its share to the others.
void run_in_parallel(const std::vector<size_t>& items, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < items.size(); k = next++) job(items[k]);
    };
    std::vector<std::thread> helpers;
#ifndef __EMSCRIPTEN__
    const unsigned cores = std::thread::hardware_concurrency();
    const size_t wanted = std::min<size_t>({items.size() > 0 ? items.size() - 1 : 0, cores > 1 ? cores - 1 : 0, 3});
    for (size_t t = 0; t < wanted; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
#endif
    work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace

Texture::Texture(Image image) : _image(std::move(image)), _stamp(++g_last_stamp) {
    live_textures().insert(this);
    mark_dirty(0, 0, _image.width, _image.height);
}

Texture::~Texture() {
    live_textures().erase(this);
    if (_sdl) SDL_DestroyTexture(_sdl);
}

std::shared_ptr<Texture> Texture::deferred(const std::string& res_path, int width, int height) {
    Image sized;
    sized.width = width;
    sized.height = height;
    auto tex = std::make_shared<Texture>(std::move(sized));
    tex->_source = res_path;
    tex->_released = true;
    return tex;
}

const Image& Texture::image() const {
    if (_released) restore_pixels();
    return _image;
}

void Texture::restore_pixels() const {
    _released = false;
    auto bytes = files::read_res(_source);
    std::optional<Image> img = bytes ? decode_png(*bytes, _source) : std::nullopt;
    if (img && img->width == _image.width && img->height == _image.height) {
        _image = std::move(*img);
        return;
    }
    // A damaged file (decode_png said why), or one changed during the run: a clear picture of the same
    // size keeps every reader's assumptions.
    if (img) warn("texture " + _source + ": the file changed size during the run; drawn clear");
    _image.rgba.assign((size_t)_image.width * _image.height * 4, 0);
}

void Texture::update(Image image) {
    _released = false;
    _image = std::move(image);
    _failed = false;
    _stamp = ++g_last_stamp;
    mark_dirty(0, 0, _image.width, _image.height);
}

void Texture::update_region(int x, int y, const Image& part) {
    if (part.empty() || _image.empty()) return;
    if (_released) restore_pixels();
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(_image.width, x + part.width), y1 = std::min(_image.height, y + part.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row)
        std::copy_n(part.pixel(x0 - x, row - y), (size_t)(x1 - x0) * 4, _image.pixel(x0, row));
    _stamp = ++g_last_stamp;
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
        if (_released) restore_pixels();  // a new renderer needs the whole picture again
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
        bool whole = r.x == 0 && r.y == 0 && r.w == _image.width && r.h == _image.height;
        bool uploaded = r.w > 0 && r.h > 0 && SDL_UpdateTexture(_sdl, &r, _image.pixel(r.x, r.y), _image.width * 4) == 0;
        _dirty = false;
        if (g_release_pixels && uploaded && whole && !_source.empty()) {
            std::vector<uint8_t>().swap(_image.rgba);
            _released = true;
        }
    }
    return _sdl;
}

void release_pixels_after_upload(bool on) { g_release_pixels = on; }

void renderer_destroyed(SDL_Renderer* renderer) {
    if (!renderer) return;
    for (Texture* t : live_textures())
        if (t->owner() == renderer) t->forget_renderer_copy();
}

std::shared_ptr<Texture> load_texture(const std::string& res_path) {
    auto& cache = texture_cache();
    if (auto it = cache.find(res_path); it != cache.end()) return it->second;
    // A window's interface pictures decode when first drawn (see release_pixels_after_upload).
    std::shared_ptr<Texture> tex = read_texture(res_path, g_release_pixels);
    if (tex) {
        tex->set_source(res_path);
        cache.emplace(res_path, tex);
    }
    return tex;
}

std::shared_ptr<Texture> load_texture_while_used(const std::string& res_path) {
    if (auto kept = cached_texture(res_path)) return kept;
    std::shared_ptr<Texture> tex = read_texture(res_path);
    if (tex) used_texture_cache()[res_path] = tex;
    return tex;
}

std::vector<std::shared_ptr<Texture>> load_textures_while_used(const std::vector<std::string>& res_paths) {
    std::vector<std::shared_ptr<Texture>> out(res_paths.size());
    std::vector<Reading> readings(res_paths.size());
    std::unordered_map<std::string, size_t> first;  // a path listed twice is read once
    std::vector<size_t> to_decode;
    for (size_t i = 0; i < res_paths.size(); ++i) {
        if ((out[i] = cached_texture(res_paths[i]))) continue;
        if (!first.emplace(res_paths[i], i).second) continue;
        readings[i] = start_reading(res_paths[i]);
        if (readings[i].settled) out[i] = readings[i].texture;
        else to_decode.push_back(i);
    }
    // Only the decoding runs on other threads: it touches nothing but its own bytes and pixels (and
    // the thread-safe warning output); the caches are the main thread's.
    std::vector<std::optional<Image>> decoded(res_paths.size());
    {
        KeepLargeBlocks reuse;  // each layer's scratch and pixels take the blocks the last one freed
        run_in_parallel(to_decode, [&](size_t i) { decoded[i] = decode_png(*readings[i].bytes, res_paths[i]); });
        for (size_t i : to_decode) out[i] = finish_reading(res_paths[i], readings[i], std::move(decoded[i]));
    }
    for (size_t i = 0; i < res_paths.size(); ++i) {
        if (!out[i]) {
            auto f = first.find(res_paths[i]);
            if (f != first.end() && f->second != i) out[i] = out[f->second];
        }
        if (out[i] && !cached_texture(res_paths[i])) used_texture_cache()[res_paths[i]] = out[i];
    }
    return out;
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
    {
        Prefetch& p = prefetch();
        std::lock_guard<std::mutex> lock(p.mutex);
        p.done.clear();  // decoded ahead and never asked for
        p.sizes.clear();
    }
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
    Prefetch& p = prefetch();
    if (p.worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(p.mutex);
            p.queued.clear();  // the worker skips the rest of its list
        }
        p.worker.join();
    }
    p.done.clear();
    p.sizes.clear();
    texture_cache().clear();
    used_texture_cache().clear();
    failed_paths().clear();
}

void prefetch_textures(std::function<std::vector<std::string>()> list_paths) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: its pictures decode when asked for, as without a prefetch.
    (void)list_paths;
#else
    Prefetch& p = prefetch();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.listing || !p.queued.empty()) return;
    }
    if (p.worker.joinable()) p.worker.join();  // an earlier prefetch that has finished
    std::lock_guard<std::mutex> lock(p.mutex);
    p.listing = true;
    p.worker = std::thread(run_prefetch, std::move(list_paths));
#endif
}

}  // namespace rt
