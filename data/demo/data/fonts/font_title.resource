<resources>
  <resource name="font_title" type="font" space="13" scale="1">
    <texture name="font_title_0"/>
    <texture name="font_title_1"/>
    <symbol char="33" rect="1 1 17 44"/>
    <symbol char="34" rect="19 1 38 44"/>
    <symbol char="35" rect="40 1 70 44"/>
    <symbol char="36" rect="72 1 97 44"/>
    <symbol char="37" rect="99 1 133 44"/>
    <symbol char="38" rect="135 1 168 44"/>
    <symbol char="39" rect="170 1 181 44"/>
    <symbol char="40" rect="183 1 200 44"/>
    <symbol char="41" rect="202 1 219 44"/>
    <symbol char="42" rect="221 1 240 44"/>
    <symbol char="43" rect="242 1 272 44"/>
    <symbol char="44" rect="274 1 287 44"/>
    <symbol char="45" rect="289 1 304 44"/>
    <symbol char="46" rect="306 1 319 44"/>
    <symbol char="47" rect="321 1 335 44" right="-1"/>
    <symbol char="48" rect="337 1 362 44"/>
    <symbol char="49" rect="364 1 389 44"/>
    <symbol char="50" rect="391 1 416 44"/>
    <symbol char="51" rect="418 1 443 44"/>
    <symbol char="52" rect="445 1 470 44"/>
    <symbol char="53" rect="472 1 497 44"/>
    <symbol char="54" rect="1 46 26 89"/>
    <symbol char="55" rect="28 46 53 89"/>
    <symbol char="56" rect="55 46 80 89"/>
    <symbol char="57" rect="82 46 107 89"/>
    <symbol char="58" rect="109 46 122 89"/>
    <symbol char="59" rect="124 46 137 89"/>
    <symbol char="60" rect="139 46 169 89"/>
    <symbol char="61" rect="171 46 201 89"/>
    <symbol char="62" rect="203 46 233 89"/>
    <symbol char="63" rect="235 46 256 89"/>
    <symbol char="64" rect="258 46 294 89"/>
    <symbol char="65" rect="296 46 325 89" right="-1"/>
    <symbol char="66" rect="327 46 357 89"/>
    <symbol char="67" rect="359 46 388 89"/>
    <symbol char="68" rect="390 46 421 89"/>
    <symbol char="69" rect="423 46 450 89"/>
    <symbol char="70" rect="452 46 478 89"/>
    <symbol char="71" rect="480 46 511 89"/>
    <symbol char="72" rect="1 91 35 134"/>
    <symbol char="73" rect="37 91 54 134"/>
    <symbol char="74" rect="56 91 73 134"/>
    <symbol char="75" rect="75 91 108 134" right="-2"/>
    <symbol char="76" rect="110 91 135 134"/>
    <symbol char="77" rect="137 91 177 134"/>
    <symbol char="78" rect="179 91 212 134"/>
    <symbol char="79" rect="214 91 245 134"/>
    <symbol char="80" rect="247 91 274 134"/>
    <symbol char="81" rect="276 91 307 134"/>
    <symbol char="82" rect="309 91 340 134" right="-1"/>
    <symbol char="83" rect="342 91 368 134"/>
    <symbol char="84" rect="370 91 397 134"/>
    <symbol char="85" rect="399 91 430 134"/>
    <symbol char="86" rect="432 91 461 134" right="-1"/>
    <symbol char="87" rect="463 91 504 134" right="-1"/>
    <symbol char="88" rect="1 136 29 179"/>
    <symbol char="89" rect="31 136 58 179" right="-1"/>
    <symbol char="90" rect="60 136 86 179"/>
    <symbol char="91" rect="88 136 105 179"/>
    <symbol char="92" rect="107 136 121 179" right="-1"/>
    <symbol char="93" rect="123 136 140 179"/>
    <symbol char="94" rect="142 136 172 179"/>
    <symbol char="95" rect="174 136 192 179"/>
    <symbol char="96" rect="194 136 212 179"/>
    <symbol char="97" rect="214 136 237 179"/>
    <symbol char="98" rect="239 136 264 179"/>
    <symbol char="99" rect="266 136 288 179"/>
    <symbol char="100" rect="290 136 315 179"/>
    <symbol char="101" rect="317 136 340 179"/>
    <symbol char="102" rect="342 136 360 179" right="-3"/>
    <symbol char="103" rect="362 136 387 179"/>
    <symbol char="104" rect="389 136 415 179"/>
    <symbol char="105" rect="417 136 431 179"/>
    <symbol char="106" rect="433 136 446 179"/>
    <symbol char="107" rect="448 136 474 179" right="-1"/>
    <symbol char="108" rect="476 136 490 179"/>
    <symbol char="109" rect="1 181 39 224"/>
    <symbol char="110" rect="41 181 67 224"/>
    <symbol char="111" rect="69 181 93 224"/>
    <symbol char="112" rect="95 181 120 224"/>
    <symbol char="113" rect="122 181 147 224"/>
    <symbol char="114" rect="149 181 169 224" right="-1"/>
    <symbol char="115" rect="171 181 191 224"/>
    <symbol char="116" rect="193 181 210 224"/>
    <symbol char="117" rect="212 181 238 224"/>
    <symbol char="118" rect="240 181 262 224" right="-1"/>
    <symbol char="119" rect="264 181 296 224" right="-1"/>
    <symbol char="120" rect="298 181 320 224" right="-1"/>
    <symbol char="121" rect="322 181 344 224" right="-1"/>
    <symbol char="122" rect="346 181 366 224"/>
    <symbol char="123" rect="368 181 391 224"/>
    <symbol char="124" rect="393 181 406 224"/>
    <symbol char="125" rect="408 181 431 224"/>
    <symbol char="126" rect="433 181 463 224"/>
    <symbol char="161" rect="465 181 481 224"/>
    <symbol char="162" rect="483 181 508 224"/>
    <symbol char="163" rect="1 226 26 269"/>
    <symbol char="164" rect="28 226 51 269"/>
    <symbol char="165" rect="53 226 78 269"/>
    <symbol char="166" rect="80 226 93 269"/>
    <symbol char="167" rect="95 226 114 269"/>
    <symbol char="168" rect="116 226 134 269"/>
    <symbol char="169" rect="136 226 172 269"/>
    <symbol char="170" rect="174 226 192 269"/>
    <symbol char="171" rect="194 226 217 269"/>
    <symbol char="172" rect="219 226 249 269"/>
    <symbol char="173" rect="251 226 266 269"/>
    <symbol char="174" rect="268 226 304 269"/>
    <symbol char="175" rect="306 226 324 269"/>
    <symbol char="176" rect="326 226 344 269"/>
    <symbol char="177" rect="346 226 376 269"/>
    <symbol char="178" rect="378 226 394 269"/>
    <symbol char="179" rect="396 226 412 269"/>
    <symbol char="180" rect="414 226 432 269"/>
    <symbol char="181" rect="434 226 460 269"/>
    <symbol char="182" rect="462 226 485 269"/>
    <symbol char="183" rect="487 226 500 269"/>
    <symbol char="184" rect="1 271 19 314"/>
    <symbol char="185" rect="21 271 37 314"/>
    <symbol char="186" rect="39 271 57 314"/>
    <symbol char="187" rect="59 271 82 314"/>
    <symbol char="188" rect="84 271 122 314"/>
    <symbol char="189" rect="124 271 162 314"/>
    <symbol char="190" rect="164 271 202 314"/>
    <symbol char="191" rect="204 271 225 314"/>
    <symbol char="192" rect="227 271 256 314" right="-1"/>
    <symbol char="193" rect="258 271 287 314" right="-1"/>
    <symbol char="194" rect="289 271 318 314" right="-1"/>
    <symbol char="195" rect="320 271 349 314" right="-1"/>
    <symbol char="196" rect="351 271 380 314" right="-1"/>
    <symbol char="197" rect="382 271 411 314" right="-1"/>
    <symbol char="198" rect="413 271 450 314"/>
    <symbol char="199" rect="452 271 481 314"/>
    <symbol char="200" rect="483 271 510 314"/>
    <symbol char="201" rect="1 316 28 359"/>
    <symbol char="202" rect="30 316 57 359"/>
    <symbol char="203" rect="59 316 86 359"/>
    <symbol char="204" rect="88 316 105 359"/>
    <symbol char="205" rect="107 316 124 359"/>
    <symbol char="206" rect="126 316 143 359"/>
    <symbol char="207" rect="145 316 162 359"/>
    <symbol char="208" rect="164 316 195 359"/>
    <symbol char="209" rect="197 316 230 359"/>
    <symbol char="210" rect="232 316 263 359"/>
    <symbol char="211" rect="265 316 296 359"/>
    <symbol char="212" rect="298 316 329 359"/>
    <symbol char="213" rect="331 316 362 359"/>
    <symbol char="214" rect="364 316 395 359"/>
    <symbol char="215" rect="397 316 427 359"/>
    <symbol char="216" rect="429 316 460 359"/>
    <symbol char="217" rect="462 316 493 359"/>
    <symbol char="218" rect="1 361 32 404"/>
    <symbol char="219" rect="34 361 65 404"/>
    <symbol char="220" rect="67 361 98 404"/>
    <symbol char="221" rect="100 361 127 404" right="-1"/>
    <symbol char="222" rect="129 361 156 404"/>
    <symbol char="223" rect="158 361 185 404"/>
    <symbol char="224" rect="187 361 210 404"/>
    <symbol char="225" rect="212 361 235 404"/>
    <symbol char="226" rect="237 361 260 404"/>
    <symbol char="227" rect="262 361 285 404"/>
    <symbol char="228" rect="287 361 310 404"/>
    <symbol char="229" rect="312 361 335 404"/>
    <symbol char="230" rect="337 361 372 404"/>
    <symbol char="231" rect="374 361 396 404"/>
    <symbol char="232" rect="398 361 421 404"/>
    <symbol char="233" rect="423 361 446 404"/>
    <symbol char="234" rect="448 361 471 404"/>
    <symbol char="235" rect="473 361 496 404"/>
    <symbol char="236" rect="1 406 15 449"/>
    <symbol char="237" rect="17 406 31 449"/>
    <symbol char="238" rect="33 406 47 449"/>
    <symbol char="239" rect="49 406 63 449"/>
    <symbol char="240" rect="65 406 89 449"/>
    <symbol char="241" rect="91 406 117 449"/>
    <symbol char="242" rect="119 406 143 449"/>
    <symbol char="243" rect="145 406 169 449"/>
    <symbol char="244" rect="171 406 195 449"/>
    <symbol char="245" rect="197 406 221 449"/>
    <symbol char="246" rect="223 406 247 449"/>
    <symbol char="247" rect="249 406 279 449"/>
    <symbol char="248" rect="281 406 305 449"/>
    <symbol char="249" rect="307 406 333 449"/>
    <symbol char="250" rect="335 406 361 449"/>
    <symbol char="251" rect="363 406 389 449"/>
    <symbol char="252" rect="391 406 417 449"/>
    <symbol char="253" rect="419 406 441 449" right="-1"/>
    <symbol char="254" rect="443 406 468 449"/>
    <symbol char="255" rect="470 406 492 449" right="-1"/>
    <symbol char="256" rect="1 451 30 494" right="-1"/>
    <symbol char="257" rect="32 451 55 494"/>
    <symbol char="258" rect="57 451 86 494" right="-1"/>
    <symbol char="259" rect="88 451 111 494"/>
    <symbol char="260" rect="113 451 142 494" right="-1"/>
    <symbol char="261" rect="144 451 167 494"/>
    <symbol char="262" rect="169 451 198 494"/>
    <symbol char="263" rect="200 451 222 494"/>
    <symbol char="264" rect="224 451 253 494"/>
    <symbol char="265" rect="255 451 277 494"/>
    <symbol char="266" rect="279 451 308 494"/>
    <symbol char="267" rect="310 451 332 494"/>
    <symbol char="268" rect="334 451 363 494"/>
    <symbol char="269" rect="365 451 387 494"/>
    <symbol char="270" rect="389 451 420 494"/>
    <symbol char="271" rect="422 451 453 494" right="-6"/>
    <symbol char="272" rect="455 451 486 494"/>
    <symbol char="273" rect="1 1 26 44" tex_id="1"/>
    <symbol char="274" rect="28 1 55 44" tex_id="1"/>
    <symbol char="275" rect="57 1 80 44" tex_id="1"/>
    <symbol char="276" rect="82 1 109 44" tex_id="1"/>
    <symbol char="277" rect="111 1 134 44" tex_id="1"/>
    <symbol char="278" rect="136 1 163 44" tex_id="1"/>
    <symbol char="279" rect="165 1 188 44" tex_id="1"/>
    <symbol char="280" rect="190 1 217 44" tex_id="1"/>
    <symbol char="281" rect="219 1 242 44" tex_id="1"/>
    <symbol char="282" rect="244 1 271 44" tex_id="1"/>
    <symbol char="283" rect="273 1 296 44" tex_id="1"/>
    <symbol char="284" rect="298 1 329 44" tex_id="1"/>
    <symbol char="285" rect="331 1 356 44" tex_id="1"/>
    <symbol char="286" rect="358 1 389 44" tex_id="1"/>
    <symbol char="287" rect="391 1 416 44" tex_id="1"/>
    <symbol char="288" rect="418 1 449 44" tex_id="1"/>
    <symbol char="289" rect="451 1 476 44" tex_id="1"/>
    <symbol char="290" rect="478 1 509 44" tex_id="1"/>
    <symbol char="291" rect="1 46 26 89" tex_id="1"/>
    <symbol char="292" rect="28 46 62 89" tex_id="1"/>
    <symbol char="293" rect="64 46 90 89" tex_id="1"/>
    <symbol char="294" rect="92 46 126 89" tex_id="1"/>
    <symbol char="295" rect="128 46 154 89" tex_id="1"/>
    <symbol char="296" rect="156 46 173 89" tex_id="1"/>
    <symbol char="297" rect="175 46 189 89" tex_id="1"/>
    <symbol char="298" rect="191 46 208 89" tex_id="1"/>
    <symbol char="299" rect="210 46 224 89" tex_id="1"/>
    <symbol char="300" rect="226 46 243 89" tex_id="1"/>
    <symbol char="301" rect="245 46 259 89" tex_id="1"/>
    <symbol char="302" rect="261 46 278 89" tex_id="1"/>
    <symbol char="303" rect="280 46 294 89" tex_id="1"/>
    <symbol char="304" rect="296 46 313 89" tex_id="1"/>
    <symbol char="305" rect="315 46 329 89" tex_id="1"/>
    <symbol char="306" rect="331 46 365 89" tex_id="1"/>
    <symbol char="307" rect="367 46 394 89" tex_id="1"/>
    <symbol char="308" rect="396 46 413 89" tex_id="1"/>
    <symbol char="309" rect="415 46 428 89" tex_id="1"/>
    <symbol char="310" rect="430 46 463 89" right="-2" tex_id="1"/>
    <symbol char="311" rect="465 46 491 89" right="-1" tex_id="1"/>
    <symbol char="312" rect="1 91 27 134" right="-1" tex_id="1"/>
    <symbol char="313" rect="29 91 54 134" tex_id="1"/>
    <symbol char="314" rect="56 91 70 134" tex_id="1"/>
    <symbol char="315" rect="72 91 97 134" tex_id="1"/>
    <symbol char="316" rect="99 91 113 134" tex_id="1"/>
    <symbol char="317" rect="115 91 140 134" tex_id="1"/>
    <symbol char="318" rect="142 91 161 134" right="-5" tex_id="1"/>
    <symbol char="319" rect="163 91 188 134" tex_id="1"/>
    <symbol char="320" rect="190 91 209 134" right="-5" tex_id="1"/>
    <symbol char="321" rect="211 91 237 134" tex_id="1"/>
    <symbol char="322" rect="239 91 254 134" right="-1" tex_id="1"/>
    <symbol char="323" rect="256 91 289 134" tex_id="1"/>
    <symbol char="324" rect="291 91 317 134" tex_id="1"/>
    <symbol char="325" rect="319 91 352 134" tex_id="1"/>
    <symbol char="326" rect="354 91 380 134" tex_id="1"/>
    <symbol char="327" rect="382 91 415 134" tex_id="1"/>
    <symbol char="328" rect="417 91 443 134" tex_id="1"/>
    <symbol char="329" rect="445 91 481 134" tex_id="1"/>
    <symbol char="330" rect="1 136 32 179" tex_id="1"/>
    <symbol char="331" rect="34 136 60 179" tex_id="1"/>
    <symbol char="332" rect="62 136 93 179" tex_id="1"/>
    <symbol char="333" rect="95 136 119 179" tex_id="1"/>
    <symbol char="334" rect="121 136 152 179" tex_id="1"/>
    <symbol char="335" rect="154 136 178 179" tex_id="1"/>
    <symbol char="336" rect="180 136 211 179" tex_id="1"/>
    <symbol char="337" rect="213 136 237 179" tex_id="1"/>
    <symbol char="338" rect="239 136 281 179" tex_id="1"/>
    <symbol char="339" rect="283 136 320 179" tex_id="1"/>
    <symbol char="340" rect="322 136 353 179" right="-1" tex_id="1"/>
    <symbol char="341" rect="355 136 375 179" right="-1" tex_id="1"/>
    <symbol char="342" rect="377 136 408 179" right="-1" tex_id="1"/>
    <symbol char="343" rect="410 136 430 179" right="-1" tex_id="1"/>
    <symbol char="344" rect="432 136 463 179" right="-1" tex_id="1"/>
    <symbol char="345" rect="465 136 485 179" right="-1" tex_id="1"/>
    <symbol char="346" rect="1 181 27 224" tex_id="1"/>
    <symbol char="347" rect="29 181 49 224" tex_id="1"/>
    <symbol char="348" rect="51 181 77 224" tex_id="1"/>
    <symbol char="349" rect="79 181 99 224" tex_id="1"/>
    <symbol char="350" rect="101 181 127 224" tex_id="1"/>
    <symbol char="351" rect="129 181 149 224" tex_id="1"/>
    <symbol char="352" rect="151 181 177 224" tex_id="1"/>
    <symbol char="353" rect="179 181 199 224" tex_id="1"/>
    <symbol char="354" rect="201 181 228 224" tex_id="1"/>
    <symbol char="355" rect="230 181 247 224" tex_id="1"/>
    <symbol char="356" rect="249 181 276 224" tex_id="1"/>
    <symbol char="357" rect="278 181 296 224" right="-1" tex_id="1"/>
    <symbol char="358" rect="298 181 325 224" tex_id="1"/>
    <symbol char="359" rect="327 181 344 224" tex_id="1"/>
    <symbol char="360" rect="346 181 377 224" tex_id="1"/>
    <symbol char="361" rect="379 181 405 224" tex_id="1"/>
    <symbol char="362" rect="407 181 438 224" tex_id="1"/>
    <symbol char="363" rect="440 181 466 224" tex_id="1"/>
    <symbol char="364" rect="468 181 499 224" tex_id="1"/>
    <symbol char="365" rect="1 226 27 269" tex_id="1"/>
    <symbol char="366" rect="29 226 60 269" tex_id="1"/>
    <symbol char="367" rect="62 226 88 269" tex_id="1"/>
    <symbol char="368" rect="90 226 121 269" tex_id="1"/>
    <symbol char="369" rect="123 226 149 269" tex_id="1"/>
    <symbol char="370" rect="151 226 182 269" tex_id="1"/>
    <symbol char="371" rect="184 226 211 269" right="-1" tex_id="1"/>
    <symbol char="372" rect="213 226 254 269" right="-1" tex_id="1"/>
    <symbol char="373" rect="256 226 288 269" right="-1" tex_id="1"/>
    <symbol char="374" rect="290 226 317 269" right="-1" tex_id="1"/>
    <symbol char="375" rect="319 226 341 269" right="-1" tex_id="1"/>
    <symbol char="376" rect="343 226 370 269" right="-1" tex_id="1"/>
    <symbol char="377" rect="372 226 398 269" tex_id="1"/>
    <symbol char="378" rect="400 226 420 269" tex_id="1"/>
    <symbol char="379" rect="422 226 448 269" tex_id="1"/>
    <symbol char="380" rect="450 226 470 269" tex_id="1"/>
    <symbol char="381" rect="472 226 498 269" tex_id="1"/>
    <symbol char="382" rect="1 271 21 314" tex_id="1"/>
    <symbol char="383" rect="23 271 41 314" right="-3" tex_id="1"/>
    <symbol char="8211" rect="43 271 61 314" tex_id="1"/>
    <symbol char="8212" rect="63 271 99 314" tex_id="1"/>
    <symbol char="8216" rect="101 271 114 314" tex_id="1"/>
    <symbol char="8217" rect="116 271 129 314" tex_id="1"/>
    <symbol char="8220" rect="131 271 152 314" tex_id="1"/>
    <symbol char="8221" rect="154 271 175 314" tex_id="1"/>
    <symbol char="8230" rect="177 271 213 314" tex_id="1"/>
  </resource>
</resources>
