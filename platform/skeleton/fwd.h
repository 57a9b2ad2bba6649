#pragma once
// Forward declarations of platform/skeleton's classes, for headers that only name them.

namespace platform {

class Skeleton;
class SkeletonRenderer;
class TrackEntry;

}  // namespace platform
