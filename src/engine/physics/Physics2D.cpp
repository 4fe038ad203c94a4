#include "engine/physics/Physics2D.h"

#include "engine/media/Media.h"
#include "engine/physics/Collider2D.h"

namespace Engine::Physics2D {

void SetLayerName(int layer, std::string name) { Media::Current().Physics().SetLayerName(layer, std::move(name)); }
int NameToLayer(const std::string& name) { return Media::Current().Physics().NameToLayer(name); }
const std::string& LayerToName(int layer) { return Media::Current().Physics().LayerName(layer); }

void IgnoreLayerCollision(int a, int b, bool ignore) { Media::Current().Physics().IgnoreLayerCollision(a, b, ignore); }
bool GetIgnoreLayerCollision(int a, int b) { return Media::Current().Physics().GetIgnoreLayerCollision(a, b); }

void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    Media::Current().Physics().IgnoreCollision(a, b, ignore);
}

bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return Media::Current().Physics().GetIgnoreCollision(a, b);
}

Vector2 Gravity() {
    b2Vec2 g = Media::Current().Physics().World().GetGravity();
    return {g.x, g.y};
}

void SetGravity(Vector2 g) { Media::Current().Physics().World().SetGravity({g.x, g.y}); }

std::vector<Collider2D*> OverlapPointAll(Vector2 point) {
    std::vector<Collider2D*> out;
    const auto& all = Media::Current().colliders.Items();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!(*it)->Fixture()) (*it)->SyncToWorld();
        if ((*it)->OverlapPoint(point)) out.push_back(*it);
    }
    return out;
}

} // namespace Engine::Physics2D
