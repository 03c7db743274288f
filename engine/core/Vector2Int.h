// Vector2Int: 2D integer vector (grid cells, pixel sizes).
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// Arithmetic stays in int throughout; results leave for float only through magnitude and
// ToVector2.
struct Vector2Int {
    int x = 0, y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    // Index 0 is x, and whatever else is passed means y.
    int& operator[](int i) { return i == 0 ? x : y; }
    int operator[](int i) const { return i == 0 ? x : y; }
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
    // Integer division drops the fraction towards zero: (7, -7) / 2 is (3, -3), so negative cells
    // do not round down. s must not be 0.
    constexpr Vector2Int operator/(int s) const { return {x / s, y / s}; }
    Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    Vector2Int& operator*=(int s) { return *this = *this * s; }
    constexpr bool operator==(const Vector2Int&) const = default;

    // Summed in int, so the squares must fit: with y = 0, x may go up to 46340, whose square is
    // 2147395600. magnitude has the same limit, as it converts to float only afterwards.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(static_cast<float>(sqrMagnitude())); }
    constexpr Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    // Rounds each axis on its own through Mathf, unlike a plain cast, which would cut 1.9 down to
    // 1.
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
};

constexpr Vector2Int operator*(int s, Vector2Int v) { return v * s; }

}  // namespace engine
