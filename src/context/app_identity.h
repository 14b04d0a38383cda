// The compiled-in identity of the application.
#pragma once

#include <string_view>

namespace quill {

inline constexpr std::string_view kProductName = "Quillaron Runtime";
inline constexpr std::string_view kVersion = "0.1.0";
// Names the per-user application data directory.
inline constexpr std::string_view kAppIdentifier = "com.quillaron.runtime.config-neutral";
inline constexpr std::string_view kPackageName = "quillaron-runtime";
inline constexpr std::string_view kPackageDescription = "Quillaron config-neutral runtime";

}  // namespace quill
