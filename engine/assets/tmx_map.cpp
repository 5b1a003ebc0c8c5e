/*
 * Builds a node tree from a parsed map and draws its tile layers. The TMXMap constructor loads the
 * tileset pictures into one shared table, then adds a TMXLayer child for each tile layer, all
 * holding that table. A layer turns its tile ids into quads through lookup() and keeps them.
 * setTileGID and setTexture only set dirty_, and the next draw() rebuilds the list before sending
 * it. Rows count from the top while node positions grow upwards, so vertical positions are turned
 * over on the way.
 */
#include "engine/assets/tmx_map.h"
#include "engine/core/state_archive.h"

#include <cmath>

#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"

namespace engine {

// ---- tilesets ----

bool TMXTilesetTextures::lookup(uint32_t gid, const Texture*& texture, Rect& source, Vec2& offset) const {
    // False means there is nothing to draw: id 0, an id no tileset covers, a missing texture or
    // pixels outside the picture. source and offset may already have been written by then, so use
    // them only after true.
    gid = tmx::gidOf(gid);
    if (gid == 0) return false;
    // The size serves as "none found". The loop needs tilesets ordered by firstGid and stops on
    // the last one that starts at or below the id.
    size_t index = tilesets.size();
    for (size_t i = 0; i < tilesets.size() && tilesets[i].firstGid <= gid; ++i) index = i;
    if (index == tilesets.size()) return false;
    const TMXTileset& ts = tilesets[index];
    uint32_t local = gid - ts.firstGid;
    offset = ts.tileOffset;
    if (ts.isImageCollection()) {
        // textures and tileTextures run parallel to tilesets, so one index serves all three.
        auto it = tileTextures[index].find(local);
        if (it == tileTextures[index].end() || !it->second) return false;
        texture = it->second.get();
        source = Rect(Vec2(), texture->size());
        return true;
    }
    const Texture* tex = textures[index].get();
    // A tileCount of 0 means the count is not known; then only the check against the picture's
    // edges limits the id.
    if (!tex || (ts.tileCount > 0 && local >= static_cast<uint32_t>(ts.tileCount))) return false;
    source = ts.tileRect(local);
    if (source.maxX() > tex->size().width || source.maxY() > tex->size().height) return false;
    texture = tex;
    return true;
}

// ---- layer ----

TMXLayer::TMXLayer(TMXTileLayerInfo info, std::shared_ptr<const TMXTilesetTextures> tilesets, Size mapTileSize)
    : info_(std::move(info)), tilesets_(std::move(tilesets)), mapTileSize_(mapTileSize) {
    setName(info_.name);
    setContentSize(Size(info_.width * mapTileSize_.width, info_.height * mapTileSize_.height));
    // Tiled's offsets grow downwards; ours upwards.
    setPosition(info_.offset.x, -info_.offset.y);
    // Opacity 0 to 1 becomes 0 to 255; 0.5 gives 127.5, which rounds to 128.
    setOpacity(static_cast<int>(std::lround(info_.opacity * 255)));
    setVisible(info_.visible);
}

std::string TMXLayer::describe() const {
    std::string out = "'" + info_.name + "' " + std::to_string(info_.width) + "x" + std::to_string(info_.height);
    if (texture_) out += " picture '" + texture_->path() + "'";
    return out;
}

void TMXLayer::setTexture(RefPtr<Texture> texture) {
    texture_ = std::move(texture);
    dirty_ = true;
}

bool TMXLayer::inside(int col, int row) const {
    return col >= 0 && row >= 0 && col < info_.width && row < info_.height;
}

uint32_t TMXLayer::tileGIDAt(int col, int row) const {
    if (!inside(col, row)) return 0;
    // tiles must hold width * height ids. In a layer 10 tiles wide, column 3 of row 2 is index 23.
    return tmx::gidOf(info_.tiles[static_cast<size_t>(row) * info_.width + col]);
}

uint32_t TMXLayer::tileFlagsAt(int col, int row) const {
    if (!inside(col, row)) return 0;
    return tmx::flagsOf(info_.tiles[static_cast<size_t>(row) * info_.width + col]);
}

void TMXLayer::setTileGID(uint32_t gid, int col, int row, uint32_t flags) {
    if (!inside(col, row)) {
        log::warn("tmx: layer '%s': cell (%d, %d) is outside the %dx%d layer", info_.name.c_str(), col, row,
                  info_.width, info_.height);
        return;
    }
    // Id 0 clears the cell and drops the flip bits too, so an empty cell is stored as plain 0.
    info_.tiles[static_cast<size_t>(row) * info_.width + col] = gid == 0 ? 0 : (gid | (flags & tmx::kFlagMask));
    dirty_ = true;
}

Vec2 TMXLayer::positionAt(int col, int row) const {
    // In a layer of 10 rows with tiles 32 high, row 0 lies at y 288 and row 9 at y 0.
    return Vec2(col * mapTileSize_.width, (info_.height - 1 - row) * mapTileSize_.height);
}

void TMXLayer::rebuildQuads() {
    quads_.clear();
    // Cleared before the early return, so a layer without tilesets does not come back here on each
    // draw.
    dirty_ = false;
    if (!tilesets_) return;
    // Rows from the top down, so a tall tile overlaps the row above it, as
    // the editor draws it.
    for (int row = 0; row < info_.height; ++row) {
        for (int col = 0; col < info_.width; ++col) {
            uint32_t raw = info_.tiles[static_cast<size_t>(row) * info_.width + col];
            const Texture* tex = nullptr;
            Rect src;
            Vec2 off;
            // lookup() strips the flip bits itself. Empty cells fail here, so quads_ can be
            // shorter than the tile list and its indices are not cell numbers.
            if (!tilesets_->lookup(raw, tex, src, off)) continue;
            if (texture_) {
                // The layer's own texture is cut with the tileset's rectangles, so it needs the
                // same layout; a tile reaching past its edge is left out.
                if (src.maxX() > texture_->size().width || src.maxY() > texture_->size().height) continue;
                tex = texture_.get();
            }
            uint32_t flags = tmx::flagsOf(raw);
            QuadCommand q;
            q.texture = tex;
            Vec2 cell = positionAt(col, row);
            Size shown = src.size;
            if (flags & tmx::kFlipDiagonal) {
                // A transposed tile: the stored pixels shown turned, then
                // mirrored so the result is the transpose.
                q.sourceRotated = true;
                // Width and height trade places: a tile stored as 32x48 is shown as 48x32. The
                // vertical bit is read the other way round in this branch, so a tile with only the
                // diagonal bit gets flipY set.
                shown = Size(src.size.height, src.size.width);
                q.flipX = (flags & tmx::kFlipHorizontal) != 0;
                q.flipY = (flags & tmx::kFlipVertical) == 0;
            } else {
                q.flipX = (flags & tmx::kFlipHorizontal) != 0;
                q.flipY = (flags & tmx::kFlipVertical) != 0;
            }
            // The source carries the size as shown, not as stored, the same convention SpriteFrame
            // uses for rotated frames.
            q.source = Rect(src.origin, shown);
            // Tiles sit on the bottom-left of their cell; the offset goes down in Tiled.
            q.dest = Rect(cell.x + off.x, cell.y - off.y, shown.width, shown.height);
            quads_.push_back(q);
        }
    }
}

void TMXLayer::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (dirty_) rebuildQuads();
    if (quads_.empty()) return;
    // Clamped before the narrowing cast: an alpha of 2 would give 510, which wraps to 254 in a
    // byte.
    Color4 colour(color(), static_cast<uint8_t>(std::lround(std::fmin(std::fmax(alpha, 0.0f), 1.0f) * 255)));
    // Transform and colour are written on each draw because they can change without the tiles
    // becoming dirty.
    for (auto& q : quads_) {
        q.transform = world;
        q.color = colour;
    }
    // One call per run of tiles sharing a texture.
    size_t start = 0;
    // i goes one past the last quad so the final run is sent too. Textures A, A, B give two calls,
    // of 2 quads and 1. The quads are not sorted by texture, since their order decides which tile
    // overlaps which.
    for (size_t i = 1; i <= quads_.size(); ++i) {
        if (i == quads_.size() || quads_[i].texture != quads_[start].texture) {
            r.drawQuads(&quads_[start], i - start);
            start = i;
        }
    }
}

// ---- map ----

namespace {

// Takes the tilesets by value because it fills gaps in them from the loaded pictures before moving
// them into the table. A picture that cannot be loaded leaves a null entry, which lookup() treats
// as nothing to draw.
std::shared_ptr<TMXTilesetTextures> loadTilesets(std::vector<TMXTileset> tilesets) {
    auto out = std::make_shared<TMXTilesetTextures>();
    out->textures.resize(tilesets.size());
    out->tileTextures.resize(tilesets.size());
    for (size_t i = 0; i < tilesets.size(); ++i) {
        TMXTileset& ts = tilesets[i];
        if (ts.isImageCollection()) {
            for (auto& [id, tile] : ts.tiles) {
                if (tile.image.empty()) continue;
                RefPtr<Texture> tex = textures().get(tile.image);
                if (tex && tile.imageSize.width <= 0) tile.imageSize = tex->size();
                out->tileTextures[i][id] = tex;
            }
            continue;
        }
        RefPtr<Texture> tex = textures().get(ts.image);
        if (tex) {
            // The file may leave the picture's size and the column count out.
            if (ts.imageSize.width <= 0) ts.imageSize = tex->size();
            if (ts.columns <= 0 && ts.tileSize.width > 0) {
                // The last column has no spacing after it, so one spacing is added back. A picture
                // 136 wide with margin 1, spacing 2 and tiles 32 wide gives 136 / 34 = 4 columns;
                // without the addition 134 / 34 would give 3.
                int usable = static_cast<int>(ts.imageSize.width) - 2 * ts.margin + ts.spacing;
                ts.columns = std::max(1, usable / (static_cast<int>(ts.tileSize.width) + ts.spacing));
            }
        }
        out->textures[i] = tex;
    }
    out->tilesets = std::move(tilesets);
    return out;
}

} // namespace

TMXMap::TMXMap(TMXMapInfo info)
    : width_(info.width), height_(info.height), tileSize_(info.tileSize), properties_(std::move(info.properties)),
      objectGroups_(std::move(info.objectGroups)) {
    tilesets_ = loadTilesets(std::move(info.tilesets));
    setContentSize(Size(width_ * tileSize_.width, height_ * tileSize_.height));
    // z follows the drawing order of info.layers, so a later layer gets the higher value.
    int z = 0;
    for (auto& layerInfo : info.layers) {
        // Copied before layerInfo is moved into the layer, since its name cannot be relied on
        // afterwards.
        std::string name = layerInfo.name;
        auto layer = make<TMXLayer>(std::move(layerInfo), tilesets_, tileSize_);
        addChild(layer.get(), z++, name);
    }
}

RefPtr<TMXMap> TMXMap::create(const std::string& tmxFile) {
    auto info = TMXMapInfo::load(tmxFile);
    // Only a map that cannot be read or parsed gives null. A missing tileset picture still yields
    // a map, with those tiles undrawn.
    if (!info) return nullptr;
    return make<TMXMap>(std::move(*info));
}

RefPtr<TMXMap> TMXMap::createFromInfo(TMXMapInfo info) { return make<TMXMap>(std::move(info)); }

std::string TMXMap::describe() const {
    return std::to_string(width_) + "x" + std::to_string(height_) + " tiles of " +
           std::to_string(static_cast<int>(tileSize_.width)) + "x" +
           std::to_string(static_cast<int>(tileSize_.height));
}

TMXLayer* TMXMap::layer(const std::string& name) const {
    // Looks at direct children only and skips nodes that are not tile layers; with repeated names
    // the first child wins.
    for (auto& child : children())
        if (auto* l = dynamic_cast<TMXLayer*>(child.get()); l && l->layerName() == name) return l;
    return nullptr;
}

const TMXObjectGroup* TMXMap::objectGroup(const std::string& name) const {
    for (auto& g : objectGroups_)
        if (g.name == name) return &g;
    return nullptr;
}

const TMXProperties* TMXMap::tileProperties(uint32_t gid) const {
    gid = tmx::gidOf(gid);
    const TMXTileset* found = nullptr;
    // Runs without a break, so the order by firstGid makes the last match the right tileset.
    for (auto& ts : tilesets_->tilesets)
        if (ts.firstGid <= gid) found = &ts;
    if (!found || gid == 0) return nullptr;
    const TMXTileInfo* t = found->tile(gid - found->firstGid);
    // Null when the tileset has no entry for this tile; an entry without properties gives an empty
    // list instead.
    return t ? &t->properties : nullptr;
}

// The tiles and what draws them change in play; the tilesets, properties and
// object groups are the map file's data and stay as loaded.
void TMXLayer::visitState(StateArchive& a) {
    Node::visitState(a);
    a.group("info", [&] {
        // The width, height and tiles must stay in step, because cells are found at row * width +
        // col.
        a.field("name", info_.name);
        a.field("width", info_.width);
        a.field("height", info_.height);
        a.field("opacity", info_.opacity);
        a.field("visible", info_.visible);
        a.field("offset", info_.offset);
        a.field("tiles", info_.tiles);
    });
    a.field("mapTileSize", mapTileSize_);
    a.field("texture", texture_);
    a.field("quads", quads_);
    // Kept with quads_, as the flag tells whether that list still matches the tiles.
    a.field("dirty", dirty_);
}

// Adds the map's own dimensions to what Node visits; each layer describes its tiles in its own
// visitState.
void TMXMap::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("width", width_);
    a.field("height", height_);
    a.field("tileSize", tileSize_);
}

} // namespace engine
