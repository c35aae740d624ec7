# Writes DIR/sw.js from TEMPLATE: FILES (names in DIR, joined by commas) to keep for offline
# play, and a version made from their contents.
string(REPLACE "," ";" FILES "${FILES}")
set(sums "")
set(quoted "")
foreach(file ${FILES})
  file(SHA256 ${DIR}/${file} sum)
  string(APPEND sums ${sum})
  list(APPEND quoted "\"${file}\"")
endforeach()
string(SHA256 VERSION "${sums}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
list(JOIN quoted ", " FILES)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
