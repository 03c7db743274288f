// Box against box for boxes whose axes line up (a crate on a floor tile, a runner on a straight
// track piece): the contact face and its corners come straight from the overlap along each axis,
// at a fraction of the general clipping test's cost. Boxes turned against each other go to the
// general test unchanged.
#pragma once

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <LinearMath/btTransform.h>

namespace engine {

class AlignedBoxBoxAlgorithm : public btBoxBoxCollisionAlgorithm {
public:
    AlignedBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                           const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // The contact of two boxes: false when they are not aligned. No points when they are apart;
    // else the points are on box 1, the normal points from box 1 to box 0, and the distance is
    // the (negative) overlap along it.
    struct Contact {
        btVector3 normalOnB{0, 0, 0};
        btVector3 points[4];
        int count = 0;
        btScalar distance = 0;
    };
    static bool Collide(const btTransform& t0, const btVector3& half0, const btTransform& t1,
                        const btVector3& half1, Contact& out);

private:
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace engine
