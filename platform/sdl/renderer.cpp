// OpenGL compatibility context with ARB assembly programs rather than GLSL: once it has compiled
// GLSL, Mesa keeps several megabytes of compiler state for the rest of the run, and the assembly path
// needs none of it. Plain quads take their vertex colour, textured quads multiply it by their
// texture; a software renderer samples for every pixel of a quad, so plain quads skip it, and opaque
// plain quads skip blending too. The picture is the window's back buffer or an offscreen colour
// texture (window.cpp chooses). Each frame redraws only its changed boxes there, scissored, with
// every quad that meets them in drawing order, one draw call per run of quads sharing a texture and
// blending.
#include "platform/sdl/renderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/render_cache.h"
#include "platform/sdl/scale.h"

namespace sdlbackend {

namespace {

struct Vertex {
    float x, y;  // pixels, y down
    float u, v;
    Rgba colour;
};

// A drawing call's quads, drawn with one texture (0: plain colour); the render cache sees it as one.
// A text keeps its glyphs, made into vertices only where a changed box meets it: most of a busy
// board's text is unchanged in a frame.
struct Command {
    unsigned texture;
    bool blended;
    bool text;  // its quads are `glyphs`, in `colour`
    Rgba colour;
    std::uint32_t first, count;  // quads, of `vertices` or of `glyphs`
};

// A texture that lends plain quads its opaque white texel at u, v.
struct Texture {
    bool solid = false;
    float u = 0, v = 0;
};

// local[0] = (2 / width, -2 / height, -1, 1): x * 2 / width - 1 and 1 - y * 2 / height.
const char* vertexsource = R"(!!ARBvp1.0
PARAM target = program.local[0];
MAD result.position.xy, vertex.attrib[0], target, target.zwzw;
MOV result.position.zw, {0, 0, 0, 1};
MOV result.texcoord[0], vertex.attrib[1];
MOV result.color, vertex.attrib[2];
END
)";
const char* plainsource = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";
const char* texturedsource = R"(!!ARBfp1.0
TEMP sample;
TEX sample, fragment.texcoord[0], texture[0], 2D;
MUL result.color, fragment.color, sample;
END
)";

constexpr std::size_t mostquads = std::size_t{1} << 18;

GLuint plainprogram = 0, texturedprogram = 0, vbo = 0, ebo = 0, framebuffer = 0, picture = 0;
GLuint target = 0;          // where the picture is: the offscreen framebuffer, or 0, the window's back buffer
int width = 1, height = 1;  // the picture, in screen pixels
int layoutwidth = 1, layoutheight = 1;  // the same in layout pixels, as the render cache counts
float scale = 1;
std::size_t indexedquads = 0;
std::vector<Vertex> vertices, staged;  // the frame's quads, 4 vertices each; those the changed boxes draw
std::vector<GlyphQuad> glyphs;         // the frame's texts
std::vector<Command> commands;
std::vector<Texture> textures;  // by GL name
rendercache::Cache cache;
std::vector<rendercache::Box> changed;  // in screen pixels
bool early = false;                     // part of this frame is in the picture already
// Cells still settling under see-through quads drawn over the picture: their pixels after the last
// draw of the same hash, by cell.
struct Seen {
    std::uint64_t hash = 0;
    std::vector<unsigned char> pixels;
};
std::vector<Seen> seen;
std::vector<unsigned char> readback;
Rgba clearcolour{0, 0, 0, 255};

[[noreturn]] void glfailure(const char* what, const char* log) {
    std::fprintf(stderr, "nubo platform: OpenGL %s failed%s%s\n", what, log ? ": " : "", log ? log : "");
    std::exit(1);
}

GLuint loadprogram(GLenum kind, const char* source) {
    GLuint id = 0;
    glGenProgramsARB(1, &id);
    glBindProgramARB(kind, id);
    glProgramStringARB(kind, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(source)), source);
    GLint errorat = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorat);
    if (errorat != -1)
        glfailure(kind == GL_VERTEX_PROGRAM_ARB ? "vertex program" : "fragment program",
                  reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB)));
    glEnable(kind);
    return id;
}

// Quads are two triangles each from a shared index list, grown when a pass draws more than ever.
void coverquads(std::size_t count) {
    if (count <= indexedquads) return;
    std::size_t n = indexedquads ? indexedquads : 4096;
    while (n < count) n *= 2;
    std::vector<GLuint> indices(n * 6);
    for (std::size_t q = 0; q < n; q++) {
        const GLuint v = static_cast<GLuint>(q * 4);
        GLuint* i = &indices[q * 6];
        i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    indexedquads = n;
}

// A frame past this many quads goes into the picture early, so a frame's memory stays bounded.
void makeroom() {
    if (vertices.size() / 4 + glyphs.size() < mostquads) return;
    renderframe();
    cache.forget();  // the rest of the frame lands on a picture no hash describes
    early = true;
}

// A command within the given bounds (screen pixels).
void command(const Command& k, const float bounds[4], std::uint64_t hash, rendercache::Ink ink) {
    cache.add(bounds[0] / scale, bounds[1] / scale, bounds[2] / scale, bounds[3] / scale, hash, ink);
    commands.push_back(k);
}

void clearframe() { vertices.clear(), glyphs.clear(), commands.clear(); }

void push(const Vertex (&corners)[4], unsigned texture, rendercache::Ink ink) {
    makeroom();
    const std::size_t first = vertices.size();
    vertices.insert(vertices.end(), corners, corners + 4);
    // An opaque plain quad after text joins its draw call, coloured by the atlas's white texel: the
    // same pixels, as white times the colour at full alpha is the colour.
    const unsigned previous = commands.empty() ? 0 : commands.back().texture;
    if (texture == 0 && corners[0].colour.a == 255 && previous < textures.size() && textures[previous].solid) {
        texture = previous;
        for (std::size_t i = first; i < vertices.size(); i++)
            vertices[i].u = textures[previous].u, vertices[i].v = textures[previous].v;
    }
    float bounds[4] = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vertex& v : corners)
        bounds[0] = std::min(bounds[0], v.x), bounds[1] = std::min(bounds[1], v.y),
        bounds[2] = std::max(bounds[2], v.x), bounds[3] = std::max(bounds[3], v.y);
    command(
        Command{
            texture, texture != 0 || corners[0].colour.a < 255, false, {}, static_cast<std::uint32_t>(first / 4), 1},
        bounds, rendercache::hashbytes(corners, sizeof corners, texture), ink);
}

// A cell whose pixels came out as after the same drawing before has reached what blending the same
// colours again leaves as it is.
void settlecells() {
    for (const rendercache::Cache::Unsettled& u : cache.unsettled()) {
        const rendercache::Box b = screenbox(cache.cellbox(u.cell), scale, width, height);
        readback.resize(static_cast<std::size_t>((b.x1 - b.x0) * (b.y1 - b.y0) * 4));
        glReadPixels(b.x0, height - b.y1, b.x1 - b.x0, b.y1 - b.y0, GL_RGBA, GL_UNSIGNED_BYTE, readback.data());
        Seen& s = seen[static_cast<std::size_t>(u.cell)];
        if (s.hash == u.hash && s.pixels == readback) {
            cache.settle(u.cell);
            s = Seen{};
        } else {
            s.hash = u.hash;
            s.pixels.swap(readback);
        }
    }
}

// The frame's changed boxes, each scissored: the clear, then every command meeting the box, a draw
// call per change of state. Every box's quads go up in one upload: specifying the buffer again
// between draws would make a software renderer finish the earlier ones first. The clear is a quad
// of the clear colour: a scissored glClear becomes a draw of Mesa's own, with a change of every
// state before and after it.
void drawboxes(const std::vector<rendercache::Box>& boxes) {
    struct Run {
        unsigned texture;
        bool blended;
        std::size_t first, count;
    };
    static std::vector<Run> runs;
    static std::vector<std::size_t> boxstart;  // the first run of each box
    runs.clear(), boxstart.clear(), staged.clear();
    const std::vector<rendercache::Box>& touched = cache.touched();
    for (const rendercache::Box& box : boxes) {
        boxstart.push_back(runs.size());
        std::size_t c = 0;
        while (c < commands.size() && !touched[c].meets(box)) c++;
        if (cache.cleared()) {
            // In the first command's draw call when its texture lends a white texel: opaque, the
            // quad is its colour either way.
            const Command* k = c < commands.size() ? &commands[c] : nullptr;
            const bool lent = clearcolour.a == 255 && k && k->texture < textures.size() && textures[k->texture].solid;
            const unsigned t = lent ? k->texture : 0;
            const float u = lent ? textures[t].u : 0, v = lent ? textures[t].v : 0;
            const rendercache::Box s = screenbox(box, scale, width, height);
            const float x0 = static_cast<float>(s.x0), y0 = static_cast<float>(s.y0);
            const float x1 = static_cast<float>(s.x1), y1 = static_cast<float>(s.y1);
            const Rgba q = clearcolour;
            runs.push_back(Run{t, lent && k->blended, staged.size() / 4, 1});
            staged.insert(staged.end(), {{x0, y0, u, v, q}, {x1, y0, u, v, q}, {x1, y1, u, v, q}, {x0, y1, u, v, q}});
        }
        for (; c < commands.size(); c++) {
            const Command& k = commands[c];
            if (!touched[c].meets(box)) continue;
            if (runs.size() == boxstart.back() || runs.back().texture != k.texture || runs.back().blended != k.blended)
                runs.push_back(Run{k.texture, k.blended, staged.size() / 4, 0});
            runs.back().count += k.count;
            if (!k.text) {
                staged.insert(staged.end(), vertices.begin() + std::ptrdiff_t{k.first} * 4,
                              vertices.begin() + std::ptrdiff_t{k.first + k.count} * 4);
                continue;
            }
            for (std::uint32_t i = k.first; i < k.first + k.count; i++) {
                const GlyphQuad& g = glyphs[i];
                staged.insert(staged.end(), {{g.x0, g.y0, g.u0, g.v0, k.colour},
                                             {g.x1, g.y0, g.u1, g.v0, k.colour},
                                             {g.x1, g.y1, g.u1, g.v1, k.colour},
                                             {g.x0, g.y1, g.u0, g.v1, k.colour}});
            }
        }
    }
    boxstart.push_back(runs.size());
    coverquads(staged.size() / 4);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged.size() * sizeof(Vertex)), staged.data(),
                 GL_STREAM_DRAW);
    for (std::size_t b = 0; b < boxes.size(); b++) {
        const rendercache::Box box = screenbox(boxes[b], scale, width, height);
        glScissor(box.x0, height - box.y1, box.x1 - box.x0, box.y1 - box.y0);
        for (std::size_t i = boxstart[b]; i < boxstart[b + 1]; i++) {
            const Run& r = runs[i];
            glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, r.texture ? texturedprogram : plainprogram);
            if (r.blended)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(r.first * 6 * sizeof(GLuint)));
        }
    }
}

}  // namespace

void glsetup() {
    if (!GLEW_ARB_vertex_program || !GLEW_ARB_fragment_program)
        glfailure("set-up", "the driver offers no ARB vertex and fragment programs");
    loadprogram(GL_VERTEX_PROGRAM_ARB, vertexsource);
    plainprogram = loadprogram(GL_FRAGMENT_PROGRAM_ARB, plainsource);
    texturedprogram = loadprogram(GL_FRAGMENT_PROGRAM_ARB, texturedsource);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
    coverquads(1);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    glGenFramebuffers(1, &framebuffer);
}

void freetexture(unsigned texture) {
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

unsigned maketexture(const unsigned char* rgba, int w, int h, int solidx, int solidy) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (textures.size() <= texture) textures.resize(texture + 1);
    Texture& t = textures[texture];
    t = Texture{solidx >= 0, (static_cast<float>(solidx) + 0.5f) / static_cast<float>(w),
                (static_cast<float>(solidy) + 0.5f) / static_cast<float>(h)};
    return texture;
}

void resizepicture(int w, int h, float s, bool inwindow) {
    width = w < 1 ? 1 : w, height = h < 1 ? 1 : h;
    scale = s;
    layoutwidth = layoutsize(width, scale), layoutheight = layoutsize(height, scale);
    if (picture) {
        // Deleted while its framebuffer is bound, so that the attachment lets go of its storage.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glDeleteTextures(1, &picture);
        picture = 0;
    }
    target = inwindow ? 0 : framebuffer;
    if (!inwindow) {
        glGenTextures(1, &picture);
        glBindTexture(GL_TEXTURE_2D, picture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) glfailure("picture set-up", nullptr);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    cache.resize(layoutwidth, layoutheight);
    clearframe();
    constexpr int c = rendercache::Cache::cell;
    seen.assign(static_cast<std::size_t>(((layoutwidth + c - 1) / c) * ((layoutheight + c - 1) / c)), Seen{});
}

void clearpicture(Rgba c) {
    cache.clear(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
    clearframe();
    clearcolour = c;
}

void addrect(float x0, float y0, float x1, float y1, Rgba c) {
    push({{x0, y0, 0, 0, c}, {x1, y0, 0, 0, c}, {x1, y1, 0, 0, c}, {x0, y1, 0, 0, c}}, 0,
         c.a == 255 ? rendercache::Ink::cover : rendercache::Ink::blend);
}

void addquad(const float k[8], Rgba c) {
    push({{k[0], k[1], 0, 0, c}, {k[2], k[3], 0, 0, c}, {k[4], k[5], 0, 0, c}, {k[6], k[7], 0, 0, c}}, 0,
         c.a == 255 ? rendercache::Ink::solid : rendercache::Ink::blend);
}

void addimage(unsigned texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Rgba c) {
    // Images have smoothed edges: see-through, as far as the cache knows.
    push({{x0, y0, u0, v0, c}, {x1, y0, u1, v0, c}, {x1, y1, u1, v1, c}, {x0, y1, u0, v1, c}}, texture,
         rendercache::Ink::blend);
}

void addtext(unsigned texture, const std::vector<GlyphQuad>& text, Rgba c, std::uint64_t hash) {
    if (text.empty()) return;
    makeroom();
    const std::size_t first = glyphs.size();
    glyphs.insert(glyphs.end(), text.begin(), text.end());
    float bounds[4] = {text[0].x0, text[0].y0, text[0].x1, text[0].y1};
    for (const GlyphQuad& g : text) {
        bounds[0] = std::min(bounds[0], g.x0), bounds[1] = std::min(bounds[1], g.y0);
        bounds[2] = std::max(bounds[2], g.x1), bounds[3] = std::max(bounds[3], g.y1);
    }
    command(Command{texture, true, true, c, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(text.size())},
            bounds, hash, rendercache::Ink::blend);
}

bool renderframe() {
    const std::vector<rendercache::Box>& boxes = cache.finish();
    changed.clear();
    for (const rendercache::Box& b : boxes) changed.push_back(screenbox(b, scale, width, height));
    if (!boxes.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        glProgramLocalParameter4fARB(GL_VERTEX_PROGRAM_ARB, 0, 2.0f / static_cast<float>(width),
                                     -2.0f / static_cast<float>(height), -1.0f, 1.0f);
        glEnable(GL_SCISSOR_TEST);
        drawboxes(boxes);
        glDisable(GL_SCISSOR_TEST);
        settlecells();
    }
    if (early) changed.assign(1, rendercache::Box{0, 0, width, height});
    early = false;
    cache.startframe();
    clearframe();
    return !changed.empty();
}

void dropframe() {
    early = false;  // a frame that went in early left the cache knowing nothing: the next redraws all
    cache.startframe();
    clearframe();
}

const std::vector<rendercache::Box>& changedboxes() { return changed; }

void showpicture(int drawablewidth, int drawableheight) {
    if (target == 0) return;  // already there
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool samesize = drawablewidth == width && drawableheight == height;
    glBlitFramebuffer(0, 0, width, height, 0, 0, drawablewidth, drawableheight, GL_COLOR_BUFFER_BIT,
                      samesize ? GL_NEAREST : GL_LINEAR);
}

}  // namespace sdlbackend
