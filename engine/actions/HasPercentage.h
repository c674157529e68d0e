#pragma once
// A node whose look is driven by a percentage (a progress timer), so that progress actions can drive it.
namespace engine {

class HasPercentage {
public:
    virtual ~HasPercentage() = default;
    virtual float percentage() const = 0;
    virtual void setPercentage(float percentage) = 0;
};

}  // namespace engine
