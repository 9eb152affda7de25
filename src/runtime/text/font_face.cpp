// font_face.cpp: loading one font file into a FreeType face (for rasterising) and a HarfBuzz font (for
// shaping), both over a private copy of the bytes. Bad files give null and a warning.
#include <atomic>

#include "runtime/platform/files.h"
#include "runtime/text/font_face_impl.h"
#include "runtime/platform/log.h"

namespace rt {

namespace {

// One FreeType library for the run; deliberately never freed, faces of static fonts outlive main().
FT_Library freetype() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            error("FreeType failed to start; text will not draw");
            return (FT_Library) nullptr;
        }
        return l;
    }();
    return lib;
}

std::atomic<uint32_t> g_next_face_id{1};

}  // namespace

FontFace::Impl::~Impl() {
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::load(const std::string& path, int face_index) {
    auto bytes = files::read_file(path);
    if (!bytes) {
        warn("font missing: " + path);
        return nullptr;
    }
    return from_bytes(std::move(*bytes), path, face_index);
}

std::shared_ptr<FontFace> FontFace::from_bytes(std::string bytes, const std::string& what, int face_index) {
    FT_Library lib = freetype();
    if (!lib) return nullptr;
    if (bytes.empty()) {
        warn("font " + what + ": empty file");
        return nullptr;
    }
    if (face_index < 0) {
        warn("font " + what + ": bad face index " + std::to_string(face_index));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    FT_Error err = FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(impl->bytes.data()),
                                      (FT_Long)impl->bytes.size(), face_index, &impl->ft);
    if (err != 0 || !impl->ft) {
        impl->ft = nullptr;
        warn("font " + what + ": unreadable (FreeType error " + std::to_string(err) + ")");
        return nullptr;
    }
    // Only outline fonts: every size is rasterised from outlines, and shaping needs the em square.
    if (!FT_IS_SCALABLE(impl->ft) || impl->ft->units_per_EM == 0) {
        warn("font " + what + ": not a scalable font");
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create(impl->bytes.data(), (unsigned)impl->bytes.size(), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, (unsigned)face_index);
    hb_blob_destroy(blob);
    impl->upem = (int)hb_face_get_upem(face);
    impl->hb = hb_font_create(face);
    hb_face_destroy(face);
    if (impl->upem <= 0) impl->upem = impl->ft->units_per_EM;
    hb_font_set_scale(impl->hb, impl->upem, impl->upem);
    impl->id = g_next_face_id++;

    auto f = std::shared_ptr<FontFace>(new FontFace());
    f->_path = what;
    f->_impl = std::move(impl);
    return f;
}

bool FontFace::has_char(char32_t cp) const { return _impl && FT_Get_Char_Index(_impl->ft, cp) != 0; }

}  // namespace rt
