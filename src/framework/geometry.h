// Screen geometry: a cell position and a rectangle whose right and bottom edges are
// exclusive (a.x <= x < b.x, a.y <= y < b.y), so b - a is the size.
#pragma once

#include <algorithm>

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
    TPoint operator+(TPoint o) const { return {x + o.x, y + o.y}; }
    TPoint operator-(TPoint o) const { return {x - o.x, y - o.y}; }
};

struct TRect {
    TPoint a;
    TPoint b;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint pa, TPoint pb) : a(pa), b(pb) {}
    friend bool operator==(const TRect&, const TRect&) = default;

    void Move(int dx, int dy) { a.x += dx; a.y += dy; b.x += dx; b.y += dy; }
    void Grow(int dx, int dy) { a.x -= dx; a.y -= dy; b.x += dx; b.y += dy; }
    void Intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x); a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x); b.y = std::min(b.y, r.b.y);
    }
    bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool Empty() const { return a.x >= b.x || a.y >= b.y; }
    TPoint Size() const { return b - a; }
};
