// The TMX map as nodes: TMXMap holds the map's description and one TMXLayer
// child per tile layer (z = its place in the file, node name = layer name).
// Layers draw their tiles through the renderer and can be changed at run
// time. Tile coordinates are (column, row) with row 0 at the top, as in the
// file; node space has y up with the map's bottom-left at (0, 0).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/assets/tmx.h"
#include "engine/backend/renderer.h"
#include "engine/scene/node.h"

namespace engine {

// Tilesets with their textures, shared by a map and its layers.
struct TMXTilesetTextures {
    std::vector<TMXTileset> tilesets; // ordered by firstGid
    std::vector<RefPtr<Texture>> textures; // one per tileset, null when missing or an image collection
    std::vector<std::map<uint32_t, RefPtr<Texture>>> tileTextures; // image collections, by local id

    // Texture and source rectangle of a tile id (flip bits allowed); false
    // when the id has no tileset or picture. offset: the tileset's tile offset.
    bool lookup(uint32_t gid, const Texture*& texture, Rect& source, Vec2& offset) const;
};

class TMXLayer : public Node {
public:
    void visitState(StateArchive& a) override;
    TMXLayer(TMXTileLayerInfo info, std::shared_ptr<const TMXTilesetTextures> tilesets, Size mapTileSize);
    const char* kind() const override { return "TMXLayer"; }
    std::string describe() const override;

    const std::string& layerName() const { return info_.name; }
    int layerWidth() const { return info_.width; }
    int layerHeight() const { return info_.height; }
    const TMXProperties& properties() const { return info_.properties; }

    // The tile id at a cell without flip bits; 0 for an empty cell or a
    // cell outside the layer.
    uint32_t tileGIDAt(int col, int row) const;
    // The flip bits of a cell (tmx::kFlip*).
    uint32_t tileFlagsAt(int col, int row) const;
    // Sets a cell; flip bits may be given in gid or in flags. Out of range:
    // a log line and no change.
    void setTileGID(uint32_t gid, int col, int row, uint32_t flags = 0);
    void removeTileAt(int col, int row) { setTileGID(0, col, row); }
    // Gives the layer a new picture: every tile then draws from `texture`
    // with the source rectangle its tileset gives it, so a picture laid out
    // like the tileset's changes the layer's look and keeps its tiles. A
    // tile whose rectangle lies outside the new picture draws nothing. Null
    // draws from the tilesets' own pictures again. The layer keeps a
    // reference.
    void setTexture(RefPtr<Texture> texture);
    // The picture given by setTexture, or null.
    const Texture* texture() const { return texture_.get(); }
    // Bottom-left corner of a cell in the layer's node space.
    Vec2 positionAt(int col, int row) const;

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    bool inside(int col, int row) const;
    void rebuildQuads();

    TMXTileLayerInfo info_;
    std::shared_ptr<const TMXTilesetTextures> tilesets_;
    Size mapTileSize_;
    RefPtr<Texture> texture_; // replaces the tilesets' pictures when set
    std::vector<QuadCommand> quads_;
    bool dirty_ = true;
};

class TMXMap : public Node {
public:
    void visitState(StateArchive& a) override;
    // Loads a map asset; null and one log line when it cannot be read or is
    // not supported. A missing tileset picture gives a log line and a map
    // whose tiles of that tileset draw nothing.
    static RefPtr<TMXMap> create(const std::string& tmxFile);
    static RefPtr<TMXMap> createFromInfo(TMXMapInfo info);
    explicit TMXMap(TMXMapInfo info);
    const char* kind() const override { return "TMXMap"; }
    std::string describe() const override;

    // In tiles.
    int mapWidth() const { return width_; }
    int mapHeight() const { return height_; }
    Size tileSize() const { return tileSize_; }
    const TMXProperties& properties() const { return properties_; }
    // Text of a map property, "" when absent.
    std::string property(const std::string& name) const { return properties_.getString(name); }

    // The tile layer of that name among the children, or null.
    TMXLayer* layer(const std::string& name) const;
    const TMXObjectGroup* objectGroup(const std::string& name) const;
    const std::vector<TMXObjectGroup>& objectGroups() const { return objectGroups_; }
    const std::vector<TMXTileset>& tilesets() const { return tilesets_->tilesets; }
    // Properties of a tile id's tile in its tileset, or null.
    const TMXProperties* tileProperties(uint32_t gid) const;

private:
    int width_ = 0, height_ = 0;
    Size tileSize_;
    TMXProperties properties_;
    std::vector<TMXObjectGroup> objectGroups_;
    std::shared_ptr<const TMXTilesetTextures> tilesets_;
};

} // namespace engine
