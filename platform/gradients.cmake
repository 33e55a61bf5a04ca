# Linear and path gradient brushes of the platform layer: sources added to
# plenzo_platform_internal. Included at the end of platform/CMakeLists.txt.

target_sources(plenzo_platform_internal PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/brushes/gradients/DeviceBands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/brushes/gradients/GradientBlend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/brushes/gradients/LinearGradient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/brushes/gradients/LinearGradientFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/brushes/gradients/PathGradient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/brushes/gradients/PathGradientFan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/brushes/gradients/PathGradientFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/brushes/gradients/PresetBlendCalls.cpp)
