// Rectangle arithmetic: pure functions of their arguments. A rectangle holds left <= x < right and
// top <= y < bottom; one with no such point is empty, and an empty result is all zeros.
#include <algorithm>

#include "runtime/winapi.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from) {
    if (!to || !from) return FALSE;
    *to = *from;
    return TRUE;
}

// Inverted edges count as empty too, and so does a null rectangle.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

// Edges are compared as they stand, so two empty rectangles with different edges are not equal,
// nor are two nulls.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

// Negative amounts shrink, and may invert: {0,0,10,10} by -6, -6 is stored as {6,6,4,4}, which
// IsRectEmpty calls empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL IntersectRect(LPRECT to, const RECT* a, const RECT* b) {
    if (!to || !a || !b) return FALSE;
    // Built apart from `to`, which may then be `a` or `b` itself. {0,0,10,10} and {10,0,20,10}
    // only touch: left and right are both 10, so the result is zeros and FALSE.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    *to = IsRectEmpty(&r) ? RECT{} : r;
    return !IsRectEmpty(to);
}

BOOL UnionRect(LPRECT to, const RECT* a, const RECT* b) {
    if (!to || !a || !b) return FALSE;
    // An empty rectangle is left out, since its edges would stretch the result: {0,0,0,0} with
    // {5,5,9,9} gives {5,5,9,9}, not {0,0,9,9}.
    if (IsRectEmpty(a)) {
        *to = IsRectEmpty(b) ? RECT{} : *b;
    } else if (IsRectEmpty(b)) {
        *to = *a;
    } else {
        *to = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                   std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(to);
}
