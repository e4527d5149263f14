# Writes the page's service worker with the build's id: a digest of the files it caches, so
# that any change to them is a new cache. -DSOURCE=template -DOUTPUT=file -DFOLDER=build/web
set(digests "")
foreach(file index.html citypatrol.js citypatrol.wasm citypatrol.data manifest.webmanifest)
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 build_id "${digests}")
string(SUBSTRING ${build_id} 0 16 CITYPATROL_BUILD_ID)
configure_file(${SOURCE} ${OUTPUT} @ONLY)
