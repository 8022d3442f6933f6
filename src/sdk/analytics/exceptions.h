#pragma once

#include <stdexcept>

namespace VarnelSDK::Runtime::Exceptions {

// Marker errors for operations a back-end does not offer.
class NotInstallException : public std::logic_error {
public:
    NotInstallException() : std::logic_error("The method or operation is not implemented.") {}
};

class NotUseException : public std::logic_error {
public:
    NotUseException() : std::logic_error("The method or operation is not implemented.") {}
};

} // namespace VarnelSDK::Runtime::Exceptions
