// The bar follows the walker's hit points and hides once it dies.
#include "defence/EnemyHealthBar.h"

#include <algorithm>

#include "defence/Enemy.h"

// Start measures the fill once at full width, and LateUpdate then rescales it from the walker's
// remaining hit points while holding its left end in place.
HOLDFAST_REGISTER_COMPONENT(EnemyHealthBar);

void EnemyHealthBar::Reflect(engine::TypeBuilder<EnemyHealthBar>& t) {
    t.field("fill", &EnemyHealthBar::fill);
}

void EnemyHealthBar::Start() {
    _enemy = gameObject().getComponentInParent<Enemy>();
    if (engine::Transform* f = fill.get()) {
        _fullWidth = f->localScale().x;
        _left = f->localPosition().x - _fullWidth / 2;
    }
}

void EnemyHealthBar::LateUpdate() {
    Enemy* enemy = _enemy.get();
    engine::Transform* f = fill.get();
    if (!enemy || !f) return;
    if (enemy->_death) {
        gameObject().setActive(false);
        return;
    }
    // The floor of 1 keeps a walker with health 0 from causing a division by zero.
    const float full = static_cast<float>(std::max(enemy->health, 1));
    const float ratio = std::clamp(static_cast<float>(enemy->Health()) / full, 0.0f, 1.0f);
    glm::vec3 scale = f->localScale();
    scale.x = _fullWidth * ratio;
    f->setLocalScale(scale);
    glm::vec3 at = f->localPosition();
    // The centre moves with the width: full width 2 and left end -1 at half health give scale 1
    // and x -0.5.
    at.x = _left + scale.x / 2;
    f->setLocalPosition(at);
}
