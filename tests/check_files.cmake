# Fails unless every one of FILES (relative paths) exists under STAGE.
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${STAGE}/${file}")
    message(SEND_ERROR "not installed: ${file}")
  endif()
endforeach()
