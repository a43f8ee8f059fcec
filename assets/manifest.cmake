# Every file the asset generator writes, relative to its output folder. The generator is given
# this list and fails unless it wrote exactly these files.

set(TINDARO_PICTURE_NAMES
    background lablastbet labthiswin
    payline1 payline2 payline3 payline4 payline5 autoplayon autoplayoff btnoptions doublebutton
    pplay1 pplay2 pplay3 pplay4 pplay5 pplay6 coinsin notes
    play1 play2 play3 play4 play5 play6
    panfreespin takewin pandouble betred cancelbet betblack gamblewin gamblelose
    dollar halfcoin ctlfrees ctrlfreesleft freespinscompleted
    reel1 reel2 reel3 reel4 reel5 wildempty
    card1 card2 card3 card4 card5 card6 card7 card8 card9
    icon paytable)
foreach(i RANGE 1 50)
    if(i LESS 10)
        list(APPEND TINDARO_PICTURE_NAMES linepics0${i})
    else()
        list(APPEND TINDARO_PICTURE_NAMES linepics${i})
    endif()
endforeach()
foreach(i RANGE 1 15)
    if(i LESS 10)
        list(APPEND TINDARO_PICTURE_NAMES scatter0${i})
    else()
        list(APPEND TINDARO_PICTURE_NAMES scatter${i})
    endif()
endforeach()
foreach(i RANGE 1 17)
    if(i LESS 10)
        list(APPEND TINDARO_PICTURE_NAMES wild0${i})
    else()
        list(APPEND TINDARO_PICTURE_NAMES wild${i})
    endif()
endforeach()
foreach(s jack queen king nine bluemachine creammachine goldmachine hexagonmachine greenmachine
          panelmachine wild scatter)
    list(APPEND TINDARO_PICTURE_NAMES symbol_${s})
endforeach()

set(TINDARO_CLIP_NAMES)
foreach(i RANGE 101 129)
    if(NOT i EQUAL 116)
        list(APPEND TINDARO_CLIP_NAMES RESOURCE_ID_${i})
    endif()
endforeach()

set(TINDARO_ASSET_FILES)
foreach(n ${TINDARO_PICTURE_NAMES})
    list(APPEND TINDARO_ASSET_FILES pictures/${n}.png)
endforeach()
foreach(n ${TINDARO_CLIP_NAMES})
    list(APPEND TINDARO_ASSET_FILES sounds/${n}.wav)
endforeach()
