/*
 * Turns a glTF model, as JSON or binary, into triangle parts and decoded pictures in the engine's
 * space. LoadBytes checks the primitive modes in the raw JSON, then lets tinygltf parse the bytes
 * through callbacks that keep file reads under a root directory and decode pictures into the
 * output. Pictures held in buffer views follow after the parse. Reader walks the nodes last,
 * because a part refers to its picture by index and takes only one that decoded. Broken geometry
 * fails the load, while a broken picture or material reference costs only the look of a part.
 */
#include "engine/client/gl/GltfModelLoader.h"

#include "engine/core/Log.h"
#include "engine/client/gl/ImageCodec.h"
#include "engine/core/Mat4.h"

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <climits>
#include <cstring>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

namespace engine::gl {

namespace {

// What the file callbacks may touch: files under the root directory, up to a size.
struct FileContext {
    // The trailing slash makes the prefix test end at a folder boundary: /data/assets2/a.bin does
    // not start with /data/assets/.
    std::string Root; // canonical, with a trailing '/'
    // Borrowed from the caller's ModelData and indexed like the model's images.
    std::vector<ImagePixels>* Pictures = nullptr;
};

// Resolves links and ".." before comparing, so a path is judged by where it leads:
// /data/assets/../x.bin becomes /data/x.bin and is outside /data/assets/. A file that does not
// exist can still pass, since weakly_canonical accepts a missing tail. A failure to resolve counts
// as outside.
bool InsideRoot(const FileContext& context, const std::string& path, std::filesystem::path& canonical)
{
    std::error_code ec;
    canonical = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::string text = canonical.string();
    return text.compare(0, context.Root.size(), context.Root) == 0;
}

bool FileExists(const std::string& path, void* user)
{
    std::filesystem::path canonical;
    std::error_code ec;
    // The error code overload makes a failed query read as false instead of throwing through the
    // parser.
    return InsideRoot(*static_cast<FileContext*>(user), path, canonical) &&
           std::filesystem::is_regular_file(canonical, ec);
}

// No shell expansion of any kind: a path is taken as written.
std::string ExpandFilePath(const std::string& path, void*) { return path; }

// Opens the resolved path that passed the check, not the path as written. Messages are appended,
// so earlier ones in the same string survive.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* user)
{
    std::filesystem::path canonical;
    if (!InsideRoot(*static_cast<FileContext*>(user), path, canonical)) {
        if (error) *error += "file " + path + " is outside the assets\n";
        return false;
    }
    std::string reason;
    if (!ImageCodec::ReadFile(canonical, GltfModelLoader::MAX_FILE_BYTES, *out, reason)) {
        if (error) *error += reason + "\n";
        return false;
    }
    return true;
}

// Fills the write slot of the callback table with a refusal, since this loader only reads.
bool WriteWholeFile(std::string* error, const std::string&, const std::vector<unsigned char>&, void*)
{
    if (error) *error += "models are never written\n";
    return false;
}

void StorePicture(std::vector<ImagePixels>& pictures, size_t index, const uint8_t* bytes, size_t size,
                  std::string* warning)
{
    // Grows the list so that a picture keeps its image number: storing picture 2 in an empty list
    // makes three entries, the first two empty.
    if (index >= pictures.size()) pictures.resize(index + 1);
    std::string reason;
    const std::vector<uint8_t> data(bytes, bytes + size);
    if (!ImageCodec::Decode(data, true, pictures[index], reason)) {
        if (warning) *warning += "picture " + std::to_string(index) + ": " + reason + "\n";
        // Emptied again after a failure, because ApplyMaterial takes an entry with pixels as a
        // usable picture.
        pictures[index] = {};
    }
}

// Pictures are decoded by our own codec, with its size limits, into the model's list; a
// picture that fails leaves an empty entry and the part draws untextured. Pictures inside a
// buffer view are skipped here: tinygltf hands them over without checking the view against
// its buffer, so they are decoded after parsing, from a checked range.
bool LoadPicture(tinygltf::Image* image, const int index, std::string*, std::string* warning, int, int,
                 const unsigned char* bytes, int size, void* user)
{
    // Answers true for skipped and failed pictures alike, since false would make tinygltf give up
    // the whole model.
    if (index < 0 || image->bufferView >= 0) return true;
    // The callback's size is signed; a negative one becomes 0 instead of a huge unsigned length.
    StorePicture(*static_cast<FileContext*>(user)->Pictures, static_cast<size_t>(index), bytes,
                 size > 0 ? static_cast<size_t>(size) : 0, warning);
    return true;
}

// Runs after the parse, when the buffers are filled. An image whose view, buffer or byte range
// does not hold up is passed over, and the model still loads.
void LoadBufferPictures(const tinygltf::Model& model, std::vector<ImagePixels>& pictures)
{
    for (size_t i = 0; i < model.images.size(); ++i) {
        const int viewIndex = model.images[i].bufferView;
        if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= model.bufferViews.size()) continue;
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(viewIndex)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) continue;
        const std::vector<unsigned char>& buffer = model.buffers[static_cast<size_t>(view.buffer)].data;
        // Compares the length with what is left instead of adding two numbers from the file, which
        // could wrap. In a 100-byte buffer, offset 90 with length 20 is refused because 20 > 10.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) continue;
        StorePicture(pictures, i, buffer.data() + view.byteOffset, view.byteLength, nullptr);
    }
    // Gives trailing images that were passed over an empty entry, so the list covers every image
    // number.
    if (pictures.size() < model.images.size()) pictures.resize(model.images.size());
}

// A checked window on an accessor's data.
struct Stream {
    // The first element, with the view's and accessor's offsets already added. It points into the
    // tinygltf model's buffer and is good only as long as that model.
    const uint8_t* Data = nullptr;
    // Bytes from the start of one element to the next; more than the element's own size when
    // attributes are interleaved.
    size_t Stride = 0;
    size_t Count = 0;
    int ComponentType = 0;
    int Components = 0;
    bool Normalized = false;
};

// Zero marks a type without a known size, which OpenStream turns into an error.
size_t ComponentBytes(int type)
{
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

// Matrix types give zero as well and are refused by OpenStream in the same way.
int ComponentsOf(int type)
{
    switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    default: return 0;
    }
}

const char* ModeName(int mode)
{
    switch (mode) {
    case TINYGLTF_MODE_POINTS: return "points";
    case TINYGLTF_MODE_LINE: return "lines";
    case TINYGLTF_MODE_LINE_LOOP: return "a line loop";
    case TINYGLTF_MODE_LINE_STRIP: return "a line strip";
    case TINYGLTF_MODE_TRIANGLE_STRIP: return "a triangle strip";
    case TINYGLTF_MODE_TRIANGLE_FAN: return "a triangle fan";
    default: return "triangles";
    }
}

// Walks one parsed model and appends a part for each use of a triangle primitive. It keeps
// references to the model and the output, so both must outlive it, and the pictures must be in the
// output before Run. The visit count is never reset, so each model gets its own Reader.
class Reader {
public:
    Reader(const tinygltf::Model& model, ModelData& out) : _model(model), _out(out) {}

    bool Run(std::string& error);
    // The primitives left out, each as "mesh 0 primitive 1 is lines".
    const std::vector<std::string>& Skipped() const { return _skipped; }

private:
    bool OpenStream(int accessorIndex, Stream& stream, std::string& error) const;
    bool Visit(int nodeIndex, const Mat4& parent, int depth, std::string& error);
    bool AddPrimitive(const tinygltf::Primitive& primitive, const Mat4& world, std::pair<int, size_t> place,
                      std::string& error);
    bool ReadIndices(const tinygltf::Primitive& primitive, size_t vertexCount, std::vector<uint32_t>& indices,
                     std::string& error) const;
    void ApplyMaterial(int materialIndex, ModelData::Part& part) const;
    static Mat4 LocalMatrix(const tinygltf::Node& node);

    const tinygltf::Model& _model;
    ModelData& _out;
    // Node visits over all roots together, held to a budget in Visit.
    size_t _visits = 0;
    std::set<std::pair<int, size_t>> _skippedPlaces; // (mesh, primitive), once however often it is used
    std::vector<std::string> _skipped;
};

// Follows accessor, buffer view and buffer, checking each index and range on the way. The stream
// is written only at the end, so a failure leaves it as it was. After success every element from 0
// to Count - 1 lies inside the buffer, which is what lets ReadFloat and ReadIndex read without
// checks of their own.
bool Reader::OpenStream(int accessorIndex, Stream& s, std::string& error) const
{
    const auto fail = [&](const std::string& problem) {
        error = "accessor " + std::to_string(accessorIndex) + ": " + problem;
        return false;
    };
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= _model.accessors.size())
        return fail("does not exist");
    const tinygltf::Accessor& a = _model.accessors[static_cast<size_t>(accessorIndex)];
    if (a.sparse.isSparse) return fail("sparse accessors are not supported");
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= _model.bufferViews.size())
        return fail("no buffer view");
    const tinygltf::BufferView& view = _model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= _model.buffers.size()) return fail("no buffer");
    const std::vector<unsigned char>& buffer = _model.buffers[static_cast<size_t>(view.buffer)].data;
    const size_t componentBytes = ComponentBytes(a.componentType);
    const int components = ComponentsOf(a.type);
    if (componentBytes == 0 || components == 0) return fail("unsupported element type");
    const size_t elementBytes = componentBytes * static_cast<size_t>(components);
    // A stride of 0 means tightly packed, so three floats then step by 12 bytes.
    const size_t stride = view.byteStride != 0 ? view.byteStride : elementBytes;
    // glTF allows strides up to 252; one below the element size would make elements overlap.
    if (stride < elementBytes || stride > 252) return fail("bad byte stride");
    // Index lists pass through here too, hence three times the vertex limit; AddPrimitive holds
    // positions to the limit itself. A count of 0 must stop here, or count - 1 below would wrap.
    if (a.count == 0 || a.count > GltfModelLoader::MAX_VERTICES * 3) return fail("bad element count");
    // All sums are checked against overflow: the numbers come from the file.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        return fail("buffer view runs past its buffer");
    // The last element needs its own bytes, not a whole stride: three 12-byte elements at stride
    // 16 span 2 * 16 + 12 = 44 bytes, not 48.
    const size_t span = (a.count - 1) * stride + elementBytes; // count and stride are small, no overflow
    if (a.byteOffset > view.byteLength || span > view.byteLength - a.byteOffset)
        return fail("elements run past their buffer view");
    s.Data = buffer.data() + view.byteOffset + a.byteOffset;
    s.Stride = stride;
    s.Count = a.count;
    s.ComponentType = a.componentType;
    s.Components = components;
    s.Normalized = a.normalized;
    return true;
}

// Component `c` of element `i` as a float, normalised integers mapped to [0, 1] or [-1, 1].
float ReadFloat(const Stream& s, size_t i, int c)
{
    // The caller keeps i and c inside the stream. Component 2 of element 3, with floats at stride
    // 16, starts at byte 3 * 16 + 2 * 4 = 56.
    const uint8_t* p = s.Data + i * s.Stride + static_cast<size_t>(c) * ComponentBytes(s.ComponentType);
    switch (s.ComponentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v;
        // Copied bytewise because file offsets need not be aligned for a float.
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // A normalised byte of 255 gives 1.0 and 128 about 0.502; without the flag they stay 255 and
    // 128.
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return static_cast<float>(*p) / (s.Normalized ? 255.0f : 1.0f);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return static_cast<float>(v) / (s.Normalized ? 65535.0f : 1.0f);
    }
    default: return 0.0f;
    }
}

uint32_t ReadIndex(const Stream& s, size_t i)
{
    const uint8_t* p = s.Data + i * s.Stride;
    switch (s.ComponentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // ReadIndices lets only the three unsigned types through, so what remains here is the 32-bit
    // one.
    default: {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

Mat4 Reader::LocalMatrix(const tinygltf::Node& node)
{
    Mat4 m;
    // A full matrix takes precedence; translation, rotation and scale are read only without one.
    if (node.matrix.size() == 16) {
        for (int c = 0; c < 4; ++c) {
            // glTF lists a matrix column by column, and m is indexed by column first: entry 12 = 3
            // * 4 + 0 lands in m[3][0], the x of the translation.
            for (int r = 0; r < 4; ++r) m.m[c][r] = static_cast<float>(node.matrix[static_cast<size_t>(c * 4 + r)]);
        }
        return m;
    }
    // A node without a scale gets one, not zero, which would collapse its mesh to a point.
    Vec3 t, s = Vec3::One();
    Quat q;
    if (node.translation.size() == 3)
        t = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
             static_cast<float>(node.translation[2])};
    if (node.scale.size() == 3)
        s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]), static_cast<float>(node.scale[2])};
    if (node.rotation.size() == 4) {
        // The file gives x, y, z, w. Rounded numbers may be slightly off unit length, and a matrix
        // built from them would not be a pure rotation.
        q = Quat(static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                 static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]))
                .Normalized();
    }
    return Mat4::TRS(t, q, s);
}

// Stops at the first broken node or primitive. Parts added before that stay in the output, and
// LoadBytes clears them.
bool Reader::Run(std::string& error)
{
    std::vector<int> roots;
    if (!_model.scenes.empty()) {
        // An absent default scene is negative; that and an index past the end both fall back to
        // the first scene.
        const size_t scene = _model.defaultScene >= 0 && static_cast<size_t>(_model.defaultScene) < _model.scenes.size()
                                 ? static_cast<size_t>(_model.defaultScene)
                                 : 0;
        roots = _model.scenes[scene].nodes;
    } else {
        // No scene: every node that is nobody's child is a root.
        std::vector<bool> isChild(_model.nodes.size(), false);
        for (const tinygltf::Node& n : _model.nodes) {
            for (int c : n.children) {
                // A child index out of range is passed over here; Visit reports it once it reaches
                // the parent. If nodes 0 and 1 are each other's child, neither is a root and
                // nothing is drawn from them.
                if (c >= 0 && static_cast<size_t>(c) < isChild.size()) isChild[static_cast<size_t>(c)] = true;
            }
        }
        for (size_t i = 0; i < _model.nodes.size(); ++i) {
            if (!isChild[i]) roots.push_back(static_cast<int>(i));
        }
    }
    for (int root : roots) {
        if (!Visit(root, Mat4::Identity(), 0, error)) return false;
    }
    // A model made only of lines or points would otherwise load and show nothing, so the first
    // primitive left out is given as the reason.
    if (_out.Parts.empty()) {
        error = "no triangles to draw";
        if (!_skipped.empty()) error += " (" + _skipped.front() + "; only triangles are drawn)";
        return false;
    }
    return true;
}

// Goes depth first and bakes each node's placement into its vertices. A mesh used by several nodes
// therefore yields separate parts for each of them.
bool Reader::Visit(int nodeIndex, const Mat4& parent, int depth, std::string& error)
{
    // A hostile file can make the node graph cyclic or deep; both are bounded.
    if (nodeIndex < 0 || static_cast<size_t>(nodeIndex) >= _model.nodes.size()) {
        error = "node " + std::to_string(nodeIndex) + " does not exist";
        return false;
    }
    // Roots are at depth 0. Nodes may be reached more than once, but within a budget: a model with
    // 10 nodes allows 10 * 4 + 16 = 56 visits and fails at the 57th. This also stops a wide graph
    // of shared children that multiplies at every level without growing deep.
    if (depth > GltfModelLoader::MAX_NODE_DEPTH || ++_visits > _model.nodes.size() * 4 + 16) {
        error = "the node hierarchy is too deep or has a cycle";
        return false;
    }
    const tinygltf::Node& node = _model.nodes[static_cast<size_t>(nodeIndex)];
    // The parent stands on the left, so a point goes through the node's own transform first and
    // then through its ancestors'.
    const Mat4 world = parent * LocalMatrix(node);
    if (node.mesh >= 0) {
        if (static_cast<size_t>(node.mesh) >= _model.meshes.size()) {
            error = "mesh " + std::to_string(node.mesh) + " does not exist";
            return false;
        }
        const std::vector<tinygltf::Primitive>& primitives = _model.meshes[static_cast<size_t>(node.mesh)].primitives;
        for (size_t i = 0; i < primitives.size(); ++i) {
            if (!AddPrimitive(primitives[i], world, {node.mesh, i}, error)) return false;
        }
    }
    for (int child : node.children) {
        if (!Visit(child, world, depth + 1, error)) return false;
    }
    return true;
}

// Appends whole triangles only and drops one or two left over at the end: 8 indices give 6. It
// expects an empty list.
bool Reader::ReadIndices(const tinygltf::Primitive& primitive, size_t vertexCount, std::vector<uint32_t>& indices,
                         std::string& error) const
{
    // Without an index accessor the vertices are used in order, three to a triangle: 7 vertices
    // give indices 0 to 5.
    if (primitive.indices < 0) {
        for (size_t i = 0; i + 2 < vertexCount; i += 3) {
            for (size_t k = 0; k < 3; ++k) indices.push_back(static_cast<uint32_t>(i + k));
        }
        return true;
    }
    Stream s;
    if (!OpenStream(primitive.indices, s, error)) return false;
    if (s.Components != 1 || (s.ComponentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                              s.ComponentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                              s.ComponentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
        error = "indices must be unsigned integers";
        return false;
    }
    indices.reserve(s.Count);
    for (size_t i = 0; i + 2 < s.Count; i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t index = ReadIndex(s, i + k);
            // AddPrimitive uses these values to reach into the vertex array, so none may be past
            // its end.
            if (index >= vertexCount) {
                error = "index " + std::to_string(index) + " is past the " + std::to_string(vertexCount) + " vertices";
                return false;
            }
            indices.push_back(index);
        }
    }
    return true;
}

// An absent or unknown material leaves the part with its defaults, and so does a base colour
// without four numbers.
void Reader::ApplyMaterial(int materialIndex, ModelData::Part& part) const
{
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= _model.materials.size()) return;
    const tinygltf::Material& m = _model.materials[static_cast<size_t>(materialIndex)];
    const std::vector<double>& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) {
        part.BaseColor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                          static_cast<float>(f[3])};
    }
    part.DoubleSided = m.doubleSided;
    // The other glTF alpha modes, OPAQUE and MASK, both leave Blend false.
    part.Blend = m.alphaMode == "BLEND";
    const int texture = m.pbrMetallicRoughness.baseColorTexture.index;
    // A material names a texture, and the texture names the image: if texture 0 has source 3, the
    // part gets picture 3. A picture that failed to decode has no pixels, and the part then keeps
    // its default.
    if (texture >= 0 && static_cast<size_t>(texture) < _model.textures.size()) {
        const int source = _model.textures[static_cast<size_t>(texture)].source;
        if (source >= 0 && static_cast<size_t>(source) < _out.Pictures.size() &&
            !_out.Pictures[static_cast<size_t>(source)].Rgba.empty())
            part.Picture = source;
    }
}

// Reads the attribute streams and indices, moves the vertices into the engine's space, puts
// winding and normals right, and adds the part. The steps build on each other, so their order
// matters. True means that the load may go on, also when the primitive was left out.
bool Reader::AddPrimitive(const tinygltf::Primitive& primitive, const Mat4& world, std::pair<int, size_t> place,
                          std::string& error)
{
    // Points and lines have nothing to fill, and strips and fans would need their own
    // indexing: only triangle lists are drawn, and what is left out is told.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) {
        // A mesh placed by many nodes comes here once for each; the set lets only the first one
        // add a message.
        if (_skippedPlaces.insert(place).second)
            _skipped.push_back("mesh " + std::to_string(place.first) + " primitive " + std::to_string(place.second) +
                               " is " + ModeName(primitive.mode));
        return true;
    }
    // Gives -1 for an absent attribute. OpenStream refuses that for the positions, while normals
    // and texture coordinates are simply taken as not there.
    const auto attribute = [&](const char* name) {
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
    };
    Stream positions, normals, uvs;
    if (!OpenStream(attribute("POSITION"), positions, error)) return false;
    if (positions.Components != 3 || positions.ComponentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
        error = "positions must be three floats";
        return false;
    }
    if (positions.Count > GltfModelLoader::MAX_VERTICES) {
        error = "too many vertices";
        return false;
    }
    const bool hasNormals = attribute("NORMAL") >= 0;
    // The count must match the positions because the vertex loop reads all streams with the same
    // index.
    if (hasNormals && (!OpenStream(attribute("NORMAL"), normals, error) || normals.Count != positions.Count ||
                       normals.Components != 3 || normals.ComponentType != TINYGLTF_COMPONENT_TYPE_FLOAT)) {
        if (error.empty()) error = "normals must be three floats per vertex";
        return false;
    }
    const bool hasUvs = attribute("TEXCOORD_0") >= 0;
    if (hasUvs &&
        (!OpenStream(attribute("TEXCOORD_0"), uvs, error) || uvs.Count != positions.Count || uvs.Components != 2 ||
         uvs.ComponentType == TINYGLTF_COMPONENT_TYPE_BYTE || uvs.ComponentType == TINYGLTF_COMPONENT_TYPE_SHORT ||
         uvs.ComponentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
        if (error.empty()) error = "texture coordinates must be two floats or normalised integers per vertex";
        return false;
    }

    ModelData::Part part;
    MeshGeometry& g = part.Geometry;
    // Checked against positions.Count, which is the size the vertex array gets below.
    if (!ReadIndices(primitive, positions.Count, g.Indices, error)) return false;
    const Mat4 normalMatrix = world.Inverse();
    // glTF is right-handed; mirroring X brings it into the engine's left-handed space (a
    // model's front, +Z, stays the front). The mirror also turns glTF's counter-clockwise
    // front faces into the engine's winding, so indices stay in file order unless the
    // node's own placement mirrors too.
    g.Vertices.resize(positions.Count);
    for (size_t i = 0; i < positions.Count; ++i) {
        // The node's placement comes first and the mirror after it, so the model is mirrored once
        // as a whole and not again at every level of the hierarchy.
        const Vec3 p = world.MultiplyPoint3x4(
            {ReadFloat(positions, i, 0), ReadFloat(positions, i, 1), ReadFloat(positions, i, 2)});
        MeshVertex& v = g.Vertices[i];
        v = {{-p.x, p.y, p.z}, {0, 0, 0}, {0, 0}, {0, 0, 0}};
        if (hasNormals) {
            const Vec3 n{ReadFloat(normals, i, 0), ReadFloat(normals, i, 1), ReadFloat(normals, i, 2)};
            // The inverse transpose keeps normals upright under non-uniform scale.
            const Vec3 t = Vec3{normalMatrix.m[0][0] * n.x + normalMatrix.m[0][1] * n.y + normalMatrix.m[0][2] * n.z,
                                normalMatrix.m[1][0] * n.x + normalMatrix.m[1][1] * n.y + normalMatrix.m[1][2] * n.z,
                                normalMatrix.m[2][0] * n.x + normalMatrix.m[2][1] * n.y + normalMatrix.m[2][2] * n.z}
                               .Normalized();
            // Mirrored in X like the position, so the normal still stands on the same side of the
            // surface.
            v.Normal[0] = -t.x, v.Normal[1] = t.y, v.Normal[2] = t.z;
        }
        if (hasUvs) {
            // glTF's v runs down from the picture's top; ours runs up from its bottom.
            v.Uv[0] = ReadFloat(uvs, i, 0);
            // A v of 0.25, a quarter down from the top, becomes 0.75 up from the bottom.
            v.Uv[1] = 1.0f - ReadFloat(uvs, i, 1);
        }
    }
    const Vec3 x = world.MultiplyVector({1, 0, 0}), y = world.MultiplyVector({0, 1, 0}),
               z = world.MultiplyVector({0, 0, 1});
    // The product is negative when the placement turns space inside out. A scale of (-1, 1, 1)
    // gives x = (-1, 0, 0), the cross product with y is (0, 0, -1), and its dot with z is -1.
    if (Vec3::Dot(Vec3::Cross(x, y), z) < 0.0f) {
        // Turns each triangle round, 0, 1, 2 into 0, 2, 1. It has to come before the face normals
        // below, which take their direction from the winding.
        for (size_t i = 0; i + 2 < g.Indices.size(); i += 3) std::swap(g.Indices[i + 1], g.Indices[i + 2]);
    }
    if (!hasNormals) {
        // Area-weighted face normals summed at each vertex. In the engine's space a front
        // face's cross product points inwards, hence the minus.
        for (size_t i = 0; i + 2 < g.Indices.size(); i += 3) {
            MeshVertex* tri[3] = {&g.Vertices[g.Indices[i]], &g.Vertices[g.Indices[i + 1]],
                                  &g.Vertices[g.Indices[i + 2]]};
            const auto pos = [](const MeshVertex* v) { return Vec3{v->Position[0], v->Position[1], v->Position[2]}; };
            // The cross product is left at its own length, twice the triangle's area, so large
            // faces weigh more: legs of 2 and 3 at a right angle give a length of 6.
            const Vec3 n = -Vec3::Cross(pos(tri[1]) - pos(tri[0]), pos(tri[2]) - pos(tri[0]));
            for (MeshVertex* v : tri) v->Normal[0] += n.x, v->Normal[1] += n.y, v->Normal[2] += n.z;
        }
        // The sums become directions only after the last triangle; normalising earlier would lose
        // the weights.
        for (MeshVertex& v : g.Vertices) {
            const Vec3 n = Vec3{v.Normal[0], v.Normal[1], v.Normal[2]}.Normalized();
            v.Normal[0] = n.x, v.Normal[1] = n.y, v.Normal[2] = n.z;
        }
    }
    // A primitive without one whole triangle adds no part and is no error by itself; if no other
    // part exists, Run reports that there is nothing to draw.
    if (g.Indices.empty()) return true;
    // Comes after the winding and the normals are final.
    g.ComputeSmoothNormals();
    ApplyMaterial(primitive.material, part);
    _out.Parts.push_back(std::move(part));
    return true;
}

// The length test keeps the comparison inside the data; anything shorter than the four-byte mark
// is treated as JSON.
bool IsBinary(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

// The JSON of a .gltf, or the first chunk of a .glb; empty when a .glb is too short for it.
std::string_view JsonText(const std::vector<uint8_t>& bytes)
{
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    if (!IsBinary(bytes)) return {text, bytes.size()};
    // A .glb opens with a 12-byte header, and its first chunk with 8 bytes that begin with the
    // chunk's length. The length is therefore at byte 12 and the JSON at byte 20.
    constexpr size_t HEADER = 12, CHUNK_HEADER = 8;
    if (bytes.size() < HEADER + CHUNK_HEADER) return {};
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + HEADER, sizeof length);
    // The check above keeps this subtraction from wrapping. A 100-byte file can hold at most 80
    // bytes of JSON. The returned view borrows the bytes and must not outlive them.
    if (length > bytes.size() - HEADER - CHUNK_HEADER) return {};
    return {text + HEADER + CHUNK_HEADER, length};
}

// tinygltf takes a primitive "mode" that is not a whole number as the default, triangles, and
// hands on any whole number: a mode is checked in the file itself, 0 to 6 as glTF has them.
bool CheckModes(const std::vector<uint8_t>& bytes, std::string& error)
{
    using nlohmann::json;
    const std::string_view text = JsonText(bytes);
    // Only the meshes are kept while parsing: buffers and pictures can be large.
    const json::parser_callback_t meshesOnly = [](int depth, json::parse_event_t event, const json& parsed) {
        // Keys of the top object arrive at depth 1, and answering false drops the key with its
        // value. Keys further down are kept, so the meshes stay whole.
        return !(event == json::parse_event_t::key && depth == 1 && parsed != "meshes");
    };
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object and so passes the next test on to tinygltf.
    const json document = json::parse(text.begin(), text.end(), meshesOnly, false);
    // A file that is no JSON object is for tinygltf to refuse.
    if (!document.is_object() || !document.contains("meshes") || !document["meshes"].is_array()) return true;
    const json& meshes = document["meshes"];
    for (size_t m = 0; m < meshes.size(); ++m) {
        if (!meshes[m].is_object() || !meshes[m].contains("primitives") || !meshes[m]["primitives"].is_array()) continue;
        const json& primitives = meshes[m]["primitives"];
        for (size_t p = 0; p < primitives.size(); ++p) {
            // A primitive without a mode is a triangle list by default, so there is nothing to
            // check.
            if (!primitives[p].is_object() || !primitives[p].contains("mode")) continue;
            const json& mode = primitives[p]["mode"];
            // The number must be written as an integer: 4 passes, while 4.0, "4" and 7 are
            // refused.
            if (mode.is_number_integer() && mode.get<int64_t>() >= TINYGLTF_MODE_POINTS &&
                mode.get<int64_t>() <= TINYGLTF_MODE_TRIANGLE_FAN)
                continue;
            std::string shown = mode.dump();
            // The value can be any JSON, even a long string or a whole object, so the message
            // shows at most 40 characters of it.
            if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
            error = "mesh " + std::to_string(m) + " primitive " + std::to_string(p) + ": \"mode\" is " + shown +
                    ", not a primitive mode (a whole number from 0 to 6)";
            return false;
        }
    }
    return true;
}

} // namespace

// Clears the output before reading, so a file that cannot be read leaves no earlier model behind.
bool GltfModelLoader::Load(const std::filesystem::path& file, const std::filesystem::path& root, ModelData& out,
                           std::string& error)
{
    out = {};
    std::vector<uint8_t> bytes;
    if (!ImageCodec::ReadFile(file, MAX_FILE_BYTES, bytes, error)) return false;
    return LoadBytes(bytes, file, root, out, error);
}

// The file path is not opened here: it names the model in messages, and its folder is where
// relative references start. The root limits which files those references may reach.
bool GltfModelLoader::LoadBytes(const std::vector<uint8_t>& bytes, const std::filesystem::path& file,
                                const std::filesystem::path& root, ModelData& out, std::string& error)
{
    out = {};
    // tinygltf takes the length as an unsigned int, so a larger size would be cut short by the
    // casts below.
    if (bytes.size() > MAX_FILE_BYTES || bytes.size() > static_cast<size_t>(UINT_MAX)) {
        error = file.string() + " is too large";
        return false;
    }
    if (!CheckModes(bytes, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    std::error_code ec;
    // Passed to the parser by address, so it must live until the parse is over. Pictures from
    // outside buffer views land straight in the output through it.
    FileContext context;
    context.Root = std::filesystem::weakly_canonical(root, ec).string() + "/";
    context.Pictures = &out.Pictures;

    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &context});
    parser.SetImageLoader(&LoadPicture, &context);
    tinygltf::Model model;
    std::string parseError, warning;
    const std::string baseDir = file.parent_path().string();
    // The content decides between the two formats, not the file's extension.
    const bool parsed = IsBinary(bytes) ? parser.LoadBinaryFromMemory(&model, &parseError, &warning, bytes.data(),
                                                                      static_cast<unsigned int>(bytes.size()), baseDir)
                                        : parser.LoadASCIIFromString(&model, &parseError, &warning,
                                                                     reinterpret_cast<const char*>(bytes.data()),
                                                                     static_cast<unsigned int>(bytes.size()), baseDir);
    if (!parsed) {
        // The parser's messages can end in line breaks, which are trimmed so that the error reads
        // as one line.
        error = file.string() + ": " + (parseError.empty() ? "not a glTF model" : parseError);
        while (!error.empty() && error.back() == '\n') error.pop_back();
        return false;
    }
    // Must come before Reader, whose ApplyMaterial looks for pixels in the list.
    LoadBufferPictures(model, out.Pictures);
    Reader reader(model, out);
    if (!reader.Run(error)) {
        error = file.string() + ": " + error;
        // Parts and pictures gathered before the failure are dropped, so the caller never gets
        // half a model.
        out = {};
        return false;
    }
    // Reported only when the rest has loaded; after a failure the error speaks instead.
    for (const std::string& skipped : reader.Skipped())
        Log::Write(file.string() + ": " + skipped + "; only triangles are drawn, so it is left out");
    return true;
}

} // namespace engine::gl
