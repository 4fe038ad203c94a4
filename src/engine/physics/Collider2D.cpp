#include "engine/physics/Collider2D.h"

#include "engine/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/physics/RigidBody2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {
constexpr float kDegToRad = static_cast<float>(std::numbers::pi / 180.0);

b2Vec2 Rotate(b2Vec2 v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The owner of a contact's fixture on `body`.
const PhysicsShapeOwner* OwnerOn(b2Contact& c, const b2Body& body) {
    return PhysicsWorld::OwnerOf(c.GetFixtureA()->GetBody() == &body ? *c.GetFixtureA() : *c.GetFixtureB());
}
} // namespace

int Collider2D::PhysicsLayer() const {
    return GameObject().Layer();
}

void Collider2D::OnEnable() {
    Media::Current().Simulation().AddCollider(*this);
}

void Collider2D::OnDisable() {
    Media* m = Media::TryCurrent();
    if (!m) return;
    Detach();
    m->Simulation().RemoveCollider(*this);
    m->Physics().Forget(*this);
}

void Collider2D::OnDestroy() {
    OnDisable();
}

void Collider2D::Detach() {
    if (fixture) {
        b2Body* b = fixture->GetBody();
        // Whatever rests on the shape must notice that it is gone.
        auto wake = [](b2Body& body) {
            body.SetAwake(true);
            // A body being disabled has left the stage already and stays off its list.
            if (auto* rb = reinterpret_cast<RigidBody2D*>(body.GetUserData().pointer)) rb->Activate();
        };
        // The shared ground touches every lane: only this shape's contacts count there.
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
            if (!onGround || OwnerOn(*e->contact, *b) == this) wake(*e->other);
        wake(*b);
        for (b2Fixture* f : extra)
            b->DestroyFixture(f);
        b->DestroyFixture(fixture);
    }
    extra.clear();
    fixture = nullptr;
    if (attached) std::erase(attached->colliders, this);
    attached = nullptr;
    if (onGround) GetTransform().RemoveWatcher(*this);
    onGround = false;
}

void Collider2D::WorldGone() {
    if (onGround) GetTransform().RemoveWatcher(*this);
    listedMoved = false;
    fixture = nullptr;
    extra.clear();
    onGround = false;
    attached = nullptr;
}

void Collider2D::Attach() {
    Media& m = Media::Current();
    const Transform& t = GetTransform();
    Vector3 wp = t.Position();
    float wr = t.Rotation() * kDegToRad;
    RigidBody2D* rb = GetComponentInParent<RigidBody2D>();
    b2Body* body = rb ? rb->Body() : nullptr;
    // The shape is placed relative to the body: a body whose object code moved since the last
    // step goes there first, or the shape would keep the distance of the old place.
    if (body && rb->ApplyMoveFromCode()) body->SetAwake(true);
    // A new shape may touch what sleeps next to it: Box2D wakes both, the stage must look.
    if (body) rb->Activate();
    b2Vec2 origin{0, 0};
    float angle = 0;
    if (body) {
        attached = rb;
        rb->colliders.push_back(this);
        origin = Rotate(b2Vec2{wp.x, wp.y} - body->GetPosition(), -body->GetAngle());
        angle = wr - body->GetAngle();
    } else {
        // Shapes without a body of their own sit on the one static ground body at the origin:
        // Box2D walks every body each step, static ones included, but no static shape.
        body = &m.Simulation().Ground();
        origin = {wp.x, wp.y};
        angle = wr;
        onGround = true;
        placedAt = origin;
        placedAngle = wr;
        GetTransform().AddWatcher(*this);
        m.Simulation().MarkPlaced();
    }
    Vector2 scale = t.LossyScale();
    b2Vec2 off = Rotate({offset.x * scale.x, offset.y * scale.y}, angle);
    AddShapes(*body, origin + off, angle, {std::abs(scale.x), std::abs(scale.y)});
    knownLayer = PhysicsLayer();
}

void Collider2D::AddFixture(b2Body& body, const b2Shape& shape) {
    b2FixtureDef def;
    // Box2D clones the shape and copies the definition, so both may live on the stack.
    def.shape = &shape;
    def.density = density;
    def.friction = friction;
    def.restitution = bounciness;
    def.isSensor = isTrigger;
    // Cast to PhysicsShapeOwner first, because the integer must be read back as exactly that type.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<PhysicsShapeOwner*>(this));
    b2Fixture* f = body.CreateFixture(&def);
    if (!fixture)
        fixture = f;
    else
        extra.push_back(f);
}

// Density, friction, bounciness and isTrigger are read when a fixture is created, so a changed
// value reaches Box2D through a rebuild. A disabled collider stays detached.
void Collider2D::Rebuild() {
    Detach();
    if (IsActiveAndEnabled()) Attach();
}

void Collider2D::SyncToWorld() {
    if (!fixture) {
        Attach();
        return;
    }
    if (onGround) {
        // A static collider moved by code follows: its shapes are made again at the new place.
        const Transform& t = GetTransform();
        Vector3 p = t.Position();
        float a = t.Rotation() * kDegToRad;
        if (p.x != placedAt.x || p.y != placedAt.y || a != placedAngle) {
            Rebuild();
            return;
        }
    }
    if (int layer = PhysicsLayer(); layer != knownLayer) {
        knownLayer = layer;
        fixture->Refilter();
        for (b2Fixture* f : extra)
            f->Refilter();
    }
}

void Collider2D::TransformMoved() {
    if (Media* m = Media::TryCurrent()) m->Simulation().MarkMoved(*this);
}

bool Collider2D::OverlapPoint(Vector2 world) const {
    if (!fixture) return false;
    if (fixture->TestPoint({world.x, world.y})) return true;
    return std::any_of(extra.begin(), extra.end(), [&](b2Fixture* f) {
        return f->TestPoint({world.x, world.y});
    });
}

void BoxCollider2D::AddShapes(b2Body& body, b2Vec2 origin, float angle, Vector2 scale) {
    b2PolygonShape box;
    // SetAsBox takes half extents: size 2 at scale 1.5 gives 1.5. The lower limit keeps a box of
    // zero size from becoming a degenerate polygon.
    box.SetAsBox(std::max(size.x * scale.x * 0.5f, 0.005f), std::max(size.y * scale.y * 0.5f, 0.005f), origin,
                 angle);
    box.m_radius = edgeRadius > 0 ? edgeRadius : b2_polygonRadius;
    AddFixture(body, box);
}

void CircleCollider2D::AddShapes(b2Body& body, b2Vec2 origin, float, Vector2 scale) {
    b2CircleShape circle;
    circle.m_p = origin;
    // A circle cannot be stretched, so the larger scale wins: radius 0.5 at scale (1, 3) gives
    // 1.5.
    circle.m_radius = std::max(radius * std::max(scale.x, scale.y), 0.005f);
    AddFixture(body, circle);
}

void PolygonCollider2D::AddShapes(b2Body& body, b2Vec2 origin, float angle, Vector2 scale) {
    if (points.size() < 3) return;
    // Built on the stack: pooled objects re-attach their shapes every time they come back.
    auto at = [&](std::size_t i) {
        return origin + Rotate({points[i].x * scale.x, points[i].y * scale.y}, angle);
    };
    // Fan of pieces Box2D accepts (at most 8 vertices each), sharing the first point.
    for (size_t start = 1; start + 1 < points.size(); start += b2_maxPolygonVertices - 2) {
        std::array<b2Vec2, b2_maxPolygonVertices> piece;
        std::size_t count = 0;
        piece[count++] = at(0);
        for (size_t i = start; i < points.size() && count < b2_maxPolygonVertices; ++i)
            piece[count++] = at(i);
        if (count < 3) break;
        // Sums to twice the signed area; the absolute value below accepts either winding.
        float area = 0;
        for (size_t i = 0; i < count; ++i)
            area += b2Cross(piece[i], piece[(i + 1) % count]);
        if (std::abs(area) < 1e-6f) continue; // degenerate: Box2D would reject it
        b2PolygonShape poly;
        poly.Set(piece.data(), static_cast<int32>(count));
        AddFixture(body, poly);
    }
}

} // namespace Engine
