#pragma once
// What the shop tells its delegate as it closes: before its layer goes, and once it has gone.
class LayerShopProtocol {
public:
    virtual ~LayerShopProtocol() = default;
    virtual void CallBackLayerShopBeforeExitingLayer() = 0;
    virtual void CallBackLayerShopAfterExitingLayer() = 0;
};
