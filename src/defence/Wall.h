// A wall: a trigger volume on the walkers' layer that kills every walker walking into it and
// loses a hit point for each; at exactly 0 it falls, and the last standing wall's fall loses
// the level.
#pragma once

#include "core/WallChannels.h"
#include "defence/TovikOnTrigger.h"

// The static levelFailEvent comes from WallChannels, which the HUD and the board reach.
class Wall : public Tovik::Common::TovikOnTrigger, public WallChannels {
  public:
    static void Reflect(engine::TypeBuilder<Wall>& t);

    int health = 0;                  // how many walkers it stops
    engine::Handle<Wall> otherWall;  // while it stands, this wall's fall does not lose the level
    engine::Handle<engine::ParticleSystem> destroyParticles;

    // Hits are announced on enterEvent (bindable per wall), raised first on every hit.
    // Raised when this wall falls, after the level's fail channel (the scene shakes the camera).
    Channel<> fallEvent;
    bool Fallen() const { return destroyPending(); }

  protected:
    void OnEnter(engine::GameObject& other) override;

  private:
    bool OtherWallStands() const;
};
