#pragma once
// Turns a posed skeleton into world-space geometry in draw order, for whichever renderer
// draws it: coloured triangles for our vector shapes and textured quads for sprites.
// Call Skeleton::updateWorldTransform() first.
#include <string>
#include <vector>

#include "platform/skeleton/skeleton.h"

namespace platform {

struct SkeletonVertex {
    float x = 0, y = 0;
    Color color;
};

struct SkeletonSpriteQuad {
    std::string image;
    Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left
    Color color;
};

// One run of geometry: either triangles (sprite empty) or one sprite quad. Runs keep the
// skeleton's draw order so shapes and sprites may interleave.
struct SkeletonDrawList {
    std::vector<SkeletonVertex> vertices;  // three per triangle
    struct Run {
        int firstVertex = 0;
        int vertexCount = 0;
        int sprite = -1;  // index into sprites, or -1 for a triangle run
    };
    std::vector<Run> runs;
    std::vector<SkeletonSpriteQuad> sprites;

    void clear();
};

// A shape of the drawer's own over a slot, on the slot's bone, drawn right after what the
// slot shows (a side's sash over the torso). It shows only while the slot shows a shape,
// in the slot's colour, so it fades and hides with it.
struct SlotOverlay {
    int slot = -1;
    Attachment shape;
};

// Appends the skeleton's geometry. `segments` is the number of sides used for circles and
// each half of a capsule end.
void drawSkeleton(const Skeleton& skeleton, SkeletonDrawList& out, int segments = 12,
                  const std::vector<SlotOverlay>& overlays = {});

// Appends a standalone shape placed at (x, y), turned by `rotation` degrees and scaled;
// scaleX = -1 mirrors it. Sprites are ignored here.
void drawShape(const Attachment& shape, float x, float y, float rotation, float scaleX, float scaleY, Color tint,
               SkeletonDrawList& out, int segments = 12);

}  // namespace platform
