/*
 * Draws finished draw lists through SDL into a window or an offscreen surface, makes the textures
 * they use and reads the result back. Submit narrows each batch to its clip, settles whether it
 * can be copied instead of blended, and passes its indices on to Draw. On a software renderer with
 * unscaled output, textured batches take a detour through DrawWithScaledCopies, which can swap in
 * a copy from m_scaledPictures. m_keptIndices and m_batchIndices are buffers reused from call to
 * call, so their contents last only until the next use.
 */
#include "Engine/Render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "Engine/Render/DrawList.h"
#include "Engine/Render/PixelFile.h"

namespace Engine
{

// Draw hands the memory of the vertices to SDL as it is, so a field moved or widened in Vertex or
// Color32 has to stop the build here.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(Color32) == sizeof(SDL_Color));

namespace
{
// SDL keeps only the latest error, so this has to be called before another SDL call can fail and
// replace the text.
std::runtime_error SdlFailure(const std::string& what)
{
    return std::runtime_error(what + ": " + SDL_GetError());
}

SDL_BlendMode ToSdl(BlendMode blend)
{
    switch (blend)
    {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
        return SDL_BLENDMODE_MOD;
    case BlendMode::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}
} // namespace

// Takes over both pointers, which the destructor frees. `surface` is null for a window, where
// there is no picture of its own to free.
Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface, bool software)
    : m_renderer(renderer), m_surface(surface), m_software(software)
{
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer()
{
    // The copies are the renderer's textures, freed with it.
    m_scaledPictures = ScaledPictures();
    // The software renderer draws into the surface, so the renderer goes first and the surface
    // after it.
    SDL_DestroyRenderer(m_renderer);
    if (m_surface != nullptr)
    {
        SDL_FreeSurface(m_surface);
    }
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
    {
        throw SdlFailure("cannot make an offscreen picture");
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr)
    {
        // No Renderer owns the surface yet, so it has to be freed by hand before the throw.
        SDL_FreeSurface(surface);
        throw SdlFailure("cannot make a software renderer");
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface, true));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool vsync)
{
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0U);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    bool software = false;
    // When no accelerated renderer can be had, a software one is tried, without the vsync flag.
    // `software` records which it was, as Submit draws textured batches differently for it.
    if (renderer == nullptr)
    {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (renderer == nullptr)
    {
        throw SdlFailure("cannot make a renderer for the window");
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, nullptr, software));
}

glm::ivec2 Renderer::Size() const
{
    int width = 0;
    int height = 0;
    SDL_RenderGetLogicalSize(m_renderer, &width, &height);
    // SDL reports 0 by 0 while no logical size is set; drawing then happens in output pixels.
    if (width == 0 || height == 0)
    {
        return OutputSize();
    }
    return {width, height};
}

glm::ivec2 Renderer::OutputSize() const
{
    int width = 0;
    int height = 0;
    // These are pixels, which can outnumber the window's own units on a high-density screen.
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    return {width, height};
}

void Renderer::SetLogicalSize(int width, int height)
{
    // A size of 0 by 0 turns the logical size off. While one scales the output, Submit leaves the
    // scaled copies unused.
    SDL_RenderSetLogicalSize(m_renderer, width, height);
}

std::shared_ptr<Texture> Renderer::CreateTexture(int width, int height, const std::vector<uint32_t>& rgba,
                                                 std::string name, bool streaming)
{
    // SDL_UpdateTexture reads width times height pixels from the vector and cannot see where it
    // ends, so a 2 by 3 texture must come with exactly 6 values. The sides are tested first, as a
    // negative one would turn into a huge size_t.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    {
        throw std::invalid_argument("texture " + name + ": pixel count does not match its size");
    }
    SDL_Texture* texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32,
                          streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr)
    {
        throw SdlFailure("cannot make texture " + name);
    }
    SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(texture, width, height, std::move(name), rgba);
}

// Leaves `surface` to the caller, also when it throws; only the converted surface is freed here.
std::shared_ptr<Texture> Renderer::TextureFromSurface(SDL_Surface* surface, std::string name)
{
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr)
    {
        throw SdlFailure("cannot convert picture " + name);
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    for (int row = 0; row < rgba->h; ++row)
    {
        // Rows are copied one at a time because the surface may pad them, while the vector holds
        // them without gaps.
        std::memcpy(pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(rgba->w),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    const int width = rgba->w;
    const int height = rgba->h;
    SDL_FreeSurface(rgba);
    return TextureFromPixels(width, height, std::move(pixels), std::move(name));
}

std::shared_ptr<Texture> Renderer::TextureFromPixels(int width, int height, std::vector<uint32_t> pixels,
                                                     std::string name)
{
    // The texture is made from a picture of the same format as a converted one, so that it is made the same way.
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (rgba == nullptr)
    {
        throw SdlFailure("cannot convert picture " + name);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, rgba);
    SDL_FreeSurface(rgba);
    if (texture == nullptr)
    {
        throw SdlFailure("cannot make texture " + name);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(texture, width, height, std::move(name), std::move(pixels));
}

std::shared_ptr<Texture> Renderer::LoadTexture(const std::string& path)
{
    // The decoded file is tried first. Whatever is wrong with it, Read gives no value and the
    // compressed picture is decoded below, so only a failure there is reported as unreadable.
    if (std::optional<DecodedPicture> decoded = PixelFile::Read(path))
    {
        return TextureFromPixels(decoded->width, decoded->height, std::move(decoded->rgba), path);
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr)
    {
        throw std::runtime_error("cannot read picture " + path + ": " + IMG_GetError());
    }
    std::shared_ptr<Texture> texture;
    // TextureFromSurface can throw and does not free its argument, so the surface is released on
    // both ways out.
    try
    {
        texture = TextureFromSurface(surface, path);
    }
    catch (...)
    {
        SDL_FreeSurface(surface);
        throw;
    }
    SDL_FreeSurface(surface);
    return texture;
}

void Renderer::Clear(const Color& color)
{
    const Color32 c = color.ToColor32();
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
}

void Renderer::Fill(const ClipRect& rect, const Color& color)
{
    const Color32 c = color.ToColor32();
    const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    // A fill replaces the pixels, alpha included, instead of blending over them. The blend mode
    // set by the constructor is put back afterwards.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(m_renderer, &area);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

namespace
{

/// `pointer` moved on by `bytes`.
template <typename T>
const T* Offset(const T* pointer, ptrdiff_t bytes)
{
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(pointer) + bytes);
}

/// The part of a batch's clip that lies inside `within`; none of either means the other.
ClipRect Intersect(const ClipRect& clip, const ClipRect& within)
{
    if (within.IsNone())
    {
        return clip;
    }
    if (clip.IsNone())
    {
        return within;
    }
    // For example {10, 10, 20, 20} within {25, 0, 50, 50} gives {25, 10, 5, 20}. Rectangles that
    // do not meet get a side of 0 and not a negative one, which Submit takes as nothing to draw.
    const int left = std::max(clip.x, within.x);
    const int top = std::max(clip.y, within.y);
    const int right = std::min(clip.x + clip.width, within.x + within.width);
    const int bottom = std::min(clip.y + clip.height, within.y + within.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

} // namespace

namespace
{
/// Whether the two triangles at `at` share an edge. The media library draws two such halves of a rectangle as one
/// rectangle where it can, so triangles joined this way, one after the other, are kept or left out together.
bool ShareAnEdge(std::span<const int> at)
{
    // The halves 0, 1, 2 and 0, 2, 3 have the corners 0 and 2 in common, which makes an edge.
    // Corners are compared by index, so equal positions under different indices do not count.
    int shared = 0;
    for (size_t a = 0; a < 3; ++a)
    {
        for (size_t b = 3; b < 6; ++b)
        {
            shared += at[a] == at[b] ? 1 : 0;
        }
    }
    return shared >= 2;
}

/// Whether a textured batch draws an opaque picture at full alpha, which blending only copies over the frame.
bool DrawsOpaque(const DrawBatch& batch, const std::vector<Vertex>& vertices, std::span<const int> indices)
{
    // The media library copies several times faster than it blends (the rock and walls under a walk, whole
    // backdrops).
    return batch.blend == BlendMode::Alpha && batch.texture->IsOpaque() &&
           std::ranges::all_of(indices,
                               [&](int index) { return vertices[static_cast<size_t>(index)].color.a == 0xFF; });
}
} // namespace

// Keeps the triangles whose bounds come near `rect`, in their order. The answer points into
// m_keptIndices, so it holds until the next call. `rect` must be a real rectangle; Submit makes
// sure of it by calling this only when `within` is one.
std::span<const int> Renderer::TrianglesMeeting(const std::vector<Vertex>& vertices, std::span<const int> indices,
                                                const ClipRect& rect)
{
    // A pixel of margin: what is left out can touch no pixel of the rectangle, however its edges round.
    const auto left = static_cast<float>(rect.x - 1);
    const auto top = static_cast<float>(rect.y - 1);
    const auto right = static_cast<float>(rect.x + rect.width + 1);
    const auto bottom = static_cast<float>(rect.y + rect.height + 1);
    m_keptIndices.clear();
    size_t at = 0;
    while (at + 3 <= indices.size())
    {
        size_t count = 3;
        // Each round compares the last triangle taken with the one after it, so a chain of any
        // length becomes one shape. Its bounds are those of the whole chain, and parts far from
        // the rectangle may be kept with it; the clip cuts them off.
        while (at + count + 3 <= indices.size() && ShareAnEdge(indices.subspan(at + count - 3, 6)))
        {
            count += 3;
        }
        const std::span<const int> shape = indices.subspan(at, count);
        const VertexBounds bounds = VertexBounds::Of(vertices, shape);
        // With x at 100 and a width of 50, the margins are 99 and 151: a shape that ends at 98.5
        // is left out, one that ends at 99 is kept.
        const bool outside = bounds.lowX > right || bounds.highX < left || bounds.lowY > bottom || bounds.highY < top;
        if (!outside)
        {
            m_keptIndices.insert(m_keptIndices.end(), shape.begin(), shape.end());
        }
        at += count;
    }
    return m_keptIndices;
}

void Renderer::Draw(const std::vector<Vertex>& vertices, SDL_Texture* texture, BlendMode mode,
                    std::span<const int> indices, bool opaque)
{
    // DrawWithScaledCopies passes empty runs, and the smallest and largest index below exist only
    // when there is at least one.
    if (indices.empty())
    {
        return;
    }
    // Blending an opaque picture over anything writes its pixels unchanged.
    const SDL_BlendMode blend = opaque && mode == BlendMode::Alpha ? SDL_BLENDMODE_NONE : ToSdl(mode);
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    // It is set for each call, as the same texture may be drawn opaque in one batch and blended in
    // the next.
    if (texture != nullptr)
    {
        SDL_SetTextureBlendMode(texture, blend);
    }
    else
    {
        SDL_SetRenderDrawBlendMode(m_renderer, blend);
    }
    const auto* xy = reinterpret_cast<const float*>(vertices.data());
    const auto* color =
        reinterpret_cast<const SDL_Color*>(reinterpret_cast<const char*>(vertices.data()) + offsetof(Vertex, color));
    const auto* uv =
        reinterpret_cast<const float*>(reinterpret_cast<const char*>(vertices.data()) + offsetof(Vertex, u));
    constexpr int STRIDE = sizeof(Vertex);
    // The media library checks every vertex it is handed, so a batch is handed only the vertices it uses,
    // with its indices counted from the first of them: handed the whole list, each batch cost a pass over it.
    const auto [lowest, highest] = std::ranges::minmax(indices);
    m_batchIndices.resize(indices.size());
    // Indices 40, 41, 42, 40, 42, 43 become 0, 1, 2, 0, 2, 3. The three pointers move on by 40
    // vertices to match, and SDL is told of 4 vertices.
    std::ranges::transform(indices, m_batchIndices.begin(), [first = lowest](int index) { return index - first; });
    const auto offset = static_cast<ptrdiff_t>(lowest) * STRIDE;
    SDL_RenderGeometryRaw(m_renderer, texture, Offset(xy, offset), STRIDE, Offset(color, offset), STRIDE,
                          Offset(uv, offset), STRIDE, highest - lowest + 1, m_batchIndices.data(),
                          static_cast<int>(m_batchIndices.size()), sizeof(int));
}

void Renderer::DrawWithScaledCopies(const std::vector<Vertex>& vertices, const Texture& texture, BlendMode blend,
                                    std::span<const int> indices, bool opaque)
{
    // The library draws each upright quad of a batch as a copy of its own, in order, so a quad drawn from a
    // scaled copy is handed over alone between the runs of the others. A quad that shares a corner with the
    // triangle before it stays in its run, as the library might pair that triangle with it.
    size_t run = 0;
    size_t at = 0;
    while (at + 6 <= indices.size())
    {
        const std::span<const int> quad = indices.subspan(at, 6);
        // Looks at the triangle just before, which may also be the end of a quad drawn from its
        // own copy. A joined quad is not offered to m_scaledPictures at all.
        const bool joined = at > 0 && std::ranges::any_of(indices.subspan(at - 3, 3), [&](int index)
                                                          { return std::ranges::find(quad, index) != quad.end(); });
        const std::optional<ScaledPictures::Scaled> scaled =
            joined ? std::nullopt : m_scaledPictures.CopyFor(m_renderer, texture, vertices, quad);
        if (!scaled)
        {
            // On by one triangle and not by six indices, since the next quad may begin at any
            // triangle.
            at += 3;
            continue;
        }
        // What has gathered before the quad is drawn first, to keep the order of the batch. With
        // 18 indices and a copy for the quad at 6, the calls get 0 to 5, then 6 to 11 from the
        // copy, and 12 to 17 follow later.
        Draw(vertices, texture.Native(), blend, indices.subspan(run, at - run), opaque);
        Draw(vertices, scaled->texture, blend, quad, scaled->opaque);
        at += 6;
        run = at;
    }
    // The rest, including a last triangle too short for a quad; this is the whole batch when no
    // copy was used.
    Draw(vertices, texture.Native(), blend, indices.subspan(run), opaque);
}

// Draws the batches in list order. When `within` is a rectangle, only what lies inside it is
// touched, which allows a part of the picture to be drawn again; when it is none, the batches keep
// their own clips.
void Renderer::Submit(const DrawList& list, const ClipRect& within)
{
    const std::vector<Vertex>& vertices = list.Vertices();
    const std::vector<int>& indices = list.Indices();
    if (vertices.empty())
    {
        return;
    }
    // Under a logical size the library scales every rectangle once more, so a copy at the drawn size would not fit.
    float scaleX = 1.0F;
    float scaleY = 1.0F;
    SDL_RenderGetScale(m_renderer, &scaleX, &scaleY);
    const bool scaledOutput = scaleX != 1.0F || scaleY != 1.0F;
    ClipRect clip;
    for (const DrawBatch& batch : list.Batches())
    {
        const ClipRect wanted = Intersect(batch.clip, within);
        if (!wanted.IsNone() && (wanted.width == 0 || wanted.height == 0))
        {
            continue;
        }
        // The clip is handed to SDL only when it differs from that of the batch before.
        if (!(wanted == clip))
        {
            clip = wanted;
            if (clip.IsNone())
            {
                SDL_RenderSetClipRect(m_renderer, nullptr);
            }
            else
            {
                const SDL_Rect rect{clip.x, clip.y, clip.width, clip.height};
                SDL_RenderSetClipRect(m_renderer, &rect);
            }
        }
        std::span<const int> batchIndices = std::span(indices).subspan(batch.firstIndex, batch.indexCount);
        if (!within.IsNone())
        {
            // `wanted` is a rectangle here even for a batch without a clip, since Intersect then
            // gives `within`.
            batchIndices = TrianglesMeeting(vertices, batchIndices, wanted);
        }
        if (batchIndices.empty())
        {
            continue;
        }
        // The texture is tested first because DrawsOpaque reads it. Only the indices still kept
        // are judged, so a see-through triangle outside `within` does not force blending.
        const bool opaque = batch.texture != nullptr && DrawsOpaque(batch, vertices, batchIndices);
        if (batch.texture != nullptr && m_software && !scaledOutput)
        {
            DrawWithScaledCopies(vertices, *batch.texture, batch.blend, batchIndices, opaque);
            continue;
        }
        Draw(vertices, batch.texture != nullptr ? batch.texture->Native() : nullptr, batch.blend, batchIndices, opaque);
    }
    // The clip would otherwise stay on the renderer and cut later fills, and the next Submit
    // starts out as if none were set.
    if (!clip.IsNone())
    {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
}

void Renderer::Present()
{
    SDL_RenderPresent(m_renderer);
    // The end of a frame is told to m_scaledPictures only here; a picture that is merely read back
    // does not count as one.
    m_scaledPictures.EndFrame();
}

// Has to come before Present, after which SDL no longer promises what the back buffer holds. The
// renderer's logical size is taken off for the reading and put back.
std::vector<uint32_t> Renderer::ReadPixels() const
{
    // With a logical size the renderer reads only the letterboxed area; the
    // whole output, bars included, is read in output pixels.
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(m_renderer, &logicalWidth, &logicalHeight);
    SDL_RenderSetLogicalSize(m_renderer, 0, 0);
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderSetScale(m_renderer, 1.0F, 1.0F);
    // Asked for after the reset, and in output pixels, so the vector has room for the whole
    // output.
    const glm::ivec2 size = OutputSize();
    std::vector<uint32_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    const int result = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), size.x * 4);
    // Put back before the result is looked at, so a failed read does not leave the renderer
    // without its logical size.
    if (logicalWidth > 0 && logicalHeight > 0)
    {
        SDL_RenderSetLogicalSize(m_renderer, logicalWidth, logicalHeight);
    }
    if (result != 0)
    {
        throw SdlFailure("cannot read the drawn picture");
    }
    return pixels;
}

// Reads a single pixel, so the pitch is its 4 bytes. The logical size stays in force here, unlike
// in ReadPixels.
Color32 Renderer::PixelAt(int x, int y) const
{
    uint32_t pixel = 0;
    const SDL_Rect rect{x, y, 1, 1};
    if (SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_RGBA32, &pixel, 4) != 0)
    {
        throw SdlFailure("cannot read a pixel");
    }
    return UnpackRgba(pixel);
}

void Renderer::SavePng(const std::string& path) const
{
    // OutputSize and not Size, as ReadPixels returns the whole output even under a logical size.
    WritePng(path, OutputSize(), ReadPixels());
}

// `pixels` must hold size.x times size.y values, row by row. The surface only borrows them, so
// freeing it leaves the vector alone.
void Renderer::WritePng(const std::string& path, glm::ivec2 size, std::vector<uint32_t> pixels)
{
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
    {
        throw SdlFailure("cannot wrap the picture");
    }
    const int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0)
    {
        throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
    }
}

} // namespace Engine
