#pragma once

// The music and ambient scheme (placeholder until the menu subsystem lands).
class SoundScheme {
public:
    void Update(float) {}
};
