#pragma once
// Forward declarations of engine/render's classes, for headers that only name them.

namespace engine {

class Animator;
class Camera;
class LineRenderer;
class MaterialProperties;
class ParticleSystem;
class RenderWorld;
class RenderSystem;
class Renderer;
class ShapeRenderer;
class SpriteRenderer;
class TextRenderer;
class Texture2D;

}  // namespace engine
