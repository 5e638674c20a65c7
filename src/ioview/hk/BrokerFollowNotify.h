// Told after every change of the favourite brokers (broker-queue and lucky-broker views).
#pragma once

class CBrokerFollowNotify {
public:
    virtual void OnBrokerFollowChanged() = 0;

protected:
    ~CBrokerFollowNotify() = default;
};
