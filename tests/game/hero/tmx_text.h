// Level maps for the hero's tests and benchmarks, drawn as text and turned
// into TMX: floor, ladder and door layers and a "role" object group.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A map drawn row by row, top row first, one character per 32 x 32 tile:
// '#' floor, 'H' ladder, '+' floor and ladder, 'D' door, anything else empty.
// Tiles are 32 x 32 unless the map says otherwise.
struct TextMap {
    std::vector<std::string> rows;
    int tilew = 32, tileh = 32;
    int columns() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()) * tileh; }
};

// A "role" object: its bottom-left corner in map pixels (y up) and size.
struct MapObject {
    using Properties = std::vector<std::pair<std::string, std::string>>;
    MapObject(std::string t, float x_, float y_, float w = 32, float h = 32, Properties p = {})
        : type(std::move(t)), x(x_), y(y_), width(w), height(h), properties(std::move(p)) {}
    std::string type;
    float x = 0, y = 0;
    float width = 32, height = 32;
    Properties properties;
};

inline std::string tmxText(const TextMap& map, const std::vector<MapObject>& objects) {
    std::ostringstream out;
    int w = map.columns(), h = static_cast<int>(map.rows.size());
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.0\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << w
        << "\" height=\"" << h << "\" tilewidth=\"" << map.tilew << "\" tileheight=\"" << map.tileh << "\">\n";
    auto layer = [&](const char* name, const char* chars) {
        out << " <layer name=\"" << name << "\" width=\"" << w << "\" height=\"" << h << "\">\n  <data encoding=\"csv\">\n";
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                char ch = c < static_cast<int>(map.rows[r].size()) ? map.rows[r][c] : '.';
                bool on = std::string(chars).find(ch) != std::string::npos;
                out << (on ? "1" : "0") << ((r == h - 1 && c == w - 1) ? "" : ",");
            }
            out << "\n";
        }
        out << "  </data>\n </layer>\n";
    };
    layer("floor", "#+");
    layer("ladder", "H+");
    layer("door", "D");
    out << " <objectgroup name=\"role\">\n";
    int id = 1;
    for (const MapObject& o : objects) {
        float top = static_cast<float>(map.height()) - o.y - o.height; // Tiled counts from the top
        out << "  <object id=\"" << id++ << "\" x=\"" << o.x << "\" y=\"" << top << "\" width=\"" << o.width
            << "\" height=\"" << o.height << "\">\n   <properties>\n    <property name=\"type\" value=\"" << o.type
            << "\"/>\n";
        for (const auto& [k, v] : o.properties)
            out << "    <property name=\"" << k << "\" value=\"" << v << "\"/>\n";
        out << "   </properties>\n  </object>\n";
    }
    out << " </objectgroup>\n</map>\n";
    return out.str();
}


// A 30 x 20 map of empty rows with the ground in the bottom row.
inline TextMap groundMap() {
    TextMap m;
    m.rows.assign(19, std::string(30, '.'));
    m.rows.push_back(std::string(30, '#'));
    return m;
}

// Overwrites cells of a row from a column on (cells past the edge are dropped).
inline void put(TextMap& m, int row, int col, const std::string& cells) {
    std::string& r = m.rows[static_cast<size_t>(row)];
    for (size_t i = 0; i < cells.size() && static_cast<size_t>(col) + i < r.size(); ++i)
        r[static_cast<size_t>(col) + i] = cells[i];
}

// The "edge" map:
//   platform A (row 11, cols 13-17, stand at y 289) reached by the ladder
//   of column 12 (rows 12-18, its top cell floor and ladder);
//   platform C (row 14, cols 20-24, stand at y 193), no way up;
//   the ground (row 19, stand at y 33).
inline TextMap edgeMap() {
    TextMap m = groundMap();
    put(m, 11, 12, "+#####");
    for (int r = 12; r <= 18; ++r) put(m, r, 12, "H");
    put(m, 14, 20, "#####");
    return m;
}

// A serpentine: floors at rows 15, 11 and 7 (stand at y 161, 289, 417) over
// the ground, joined by ladders at alternating ends (columns 28, 1, 28).
inline TextMap serpentineMap() {
    TextMap m = groundMap();
    for (int r : {15, 11, 7}) put(m, r, 1, std::string(28, '#'));
    put(m, 15, 28, "+");
    for (int r = 16; r <= 18; ++r) put(m, r, 28, "H");
    put(m, 11, 1, "+");
    for (int r = 12; r <= 14; ++r) put(m, r, 1, "H");
    put(m, 7, 28, "+");
    for (int r = 8; r <= 10; ++r) put(m, r, 28, "H");
    return m;
}
