<?xml version="1.0" encoding="UTF-8"?>
<!-- The stat block of a character or monster: text with a few HTML tags (shown as rich text),
     in the order a game master reads it. Needs text.xsl and character-values.xsl. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

	<xsl:template match="character | monster | animal" mode="block">
		<xsl:call-template name="label">
			<xsl:with-param name="text">
				<xsl:choose>
					<!-- A creature never named keeps the name "Unknown": its race names it. -->
					<xsl:when test="(string(name) = '' or name = 'Unknown') and string(race) != ''">
						<xsl:call-template name="rich"><xsl:with-param name="text" select="race"/></xsl:call-template>
					</xsl:when>
					<xsl:otherwise>
						<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
					</xsl:otherwise>
				</xsl:choose>
				<xsl:if test="number &gt; 1"><xsl:text> (</xsl:text><xsl:value-of select="number"/><xsl:text>)</xsl:text></xsl:if>
				<xsl:text>:</xsl:text>
			</xsl:with-param>
		</xsl:call-template>
		<!-- A monster's block names its kind, not a sex: a golem or an ooze has none. -->
		<xsl:if test="self::character and string(gender) != ''">
			<xsl:call-template name="rich"><xsl:with-param name="text" select="gender"/></xsl:call-template>
			<xsl:text> </xsl:text>
		</xsl:if>
		<xsl:call-template name="rich">
			<xsl:with-param name="text"><xsl:call-template name="race-and-classes"/></xsl:with-param>
		</xsl:call-template>
		<xsl:text>; CR </xsl:text>
		<xsl:value-of select="challenge-rating"/>
		<xsl:text>; </xsl:text>
		<xsl:value-of select="size/category"/>
		<xsl:if test="size/type">
			<xsl:text> </xsl:text>
			<xsl:call-template name="rich"><xsl:with-param name="text" select="size/type"/></xsl:call-template>
		</xsl:if>
		<!-- The subtype text brings its own space and brackets. -->
		<xsl:call-template name="rich"><xsl:with-param name="text" select="size/subtype"/></xsl:call-template>
		<xsl:text>; HD </xsl:text>
		<xsl:for-each select="hit-dice/hit-die">
			<xsl:if test="position() &gt; 1"> plus </xsl:if>
			<xsl:value-of select="die"/>
			<xsl:value-of select="bonus"/>
		</xsl:for-each>
		<xsl:text>; hp </xsl:text>
		<xsl:value-of select="hit-points"/>
		<xsl:text>; Init </xsl:text>
		<xsl:call-template name="initiative-total"/>
		<xsl:text>; Spd </xsl:text>
		<xsl:call-template name="rich">
			<xsl:with-param name="text"><xsl:call-template name="speed"/></xsl:with-param>
		</xsl:call-template>
		<xsl:text>; AC </xsl:text>
		<xsl:call-template name="armor-class"><xsl:with-param name="which" select="'all'"/></xsl:call-template>
		<xsl:variable name="revised" select="ancestor-or-self::*/options/gamemode/style = 1"/>
		<xsl:text>; Base Atk </xsl:text>
		<xsl:value-of select="attacks/base"/>
		<!-- The revised rules' blocks give the grapple bonus after the base attack. -->
		<xsl:if test="$revised and string(attacks/grapple) != ''">
			<xsl:text>; Grp </xsl:text>
			<xsl:value-of select="attacks/grapple"/>
		</xsl:if>
		<!-- Every attack group is one way of attacking: "or" between the groups (a rapier or a
		     bow), "and" between the weapons of a group. -->
		<xsl:text>; Atk </xsl:text>
		<xsl:choose>
			<!-- One attack action: each weapon or natural attack of the groups alone, at its own
			     full bonus, weapons first; "or" between them. -->
			<xsl:when test="equiped-items/weapons/weapon[name]">
				<xsl:for-each select="equiped-items/weapons/weapon[name and not(name = preceding-sibling::weapon/name) and not(name = ../preceding-sibling::weapons/weapon/name)]">
					<xsl:sort select="number(not(critical))" data-type="number"/>
					<xsl:if test="position() &gt; 1"><xsl:text> or </xsl:text></xsl:if>
					<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
					<xsl:text> </xsl:text>
					<xsl:choose>
						<xsl:when test="string(single-bonus) != ''"><xsl:value-of select="single-bonus"/></xsl:when>
						<xsl:otherwise><xsl:value-of select="bonus"/></xsl:otherwise>
					</xsl:choose>
					<xsl:if test="type = 'Melee' or type = 'Ranged'">
						<xsl:text> </xsl:text>
						<xsl:value-of select="translate(type, 'MR', 'mr')"/>
					</xsl:if>
					<xsl:variable name="damage">
						<xsl:choose>
							<xsl:when test="string(single-damage) != ''"><xsl:value-of select="single-damage"/></xsl:when>
							<xsl:otherwise><xsl:value-of select="damage"/></xsl:otherwise>
						</xsl:choose>
					</xsl:variable>
					<xsl:if test="string($damage) != ''">
						<xsl:text> (</xsl:text>
						<xsl:value-of select="$damage"/>
						<xsl:if test="string(critical) != ''"><xsl:text>, </xsl:text><xsl:value-of select="critical"/></xsl:if>
						<xsl:text>)</xsl:text>
					</xsl:if>
				</xsl:for-each>
			</xsl:when>
			<xsl:otherwise>
				<xsl:value-of select="substring-before(concat(attacks/melee/attack-string, '/'), '/')"/>
				<xsl:text> melee or </xsl:text>
				<xsl:value-of select="substring-before(concat(attacks/ranged/attack-string, '/'), '/')"/>
				<xsl:text> ranged</xsl:text>
			</xsl:otherwise>
		</xsl:choose>
		<xsl:text>; Full Atk </xsl:text>
		<xsl:choose>
			<xsl:when test="equiped-items/weapons/weapon[name]">
				<xsl:call-template name="attack-groups"><xsl:with-param name="full" select="true()"/></xsl:call-template>
			</xsl:when>
			<!-- Unarmed: the base attack's sequence. -->
			<xsl:otherwise><xsl:value-of select="attacks/melee/attack-string"/></xsl:otherwise>
		</xsl:choose>
		<!-- The revised rules' blocks give the space a creature takes and its natural reach. -->
		<xsl:if test="$revised and string(size/face/x) != ''">
			<xsl:text>; Space/Reach </xsl:text>
			<xsl:call-template name="feet"><xsl:with-param name="value" select="size/face/x"/></xsl:call-template>
			<xsl:text>/</xsl:text>
			<xsl:call-template name="feet"><xsl:with-param name="value" select="size/reach"/></xsl:call-template>
			<!-- An attack that reaches further: "5 ft. (10 ft. with bite)". -->
			<xsl:for-each select="size/reach-with">
				<xsl:text> (</xsl:text>
				<xsl:call-template name="feet"><xsl:with-param name="value" select="feet"/></xsl:call-template>
				<xsl:text> with </xsl:text>
				<xsl:value-of select="attack"/>
				<xsl:text>)</xsl:text>
			</xsl:for-each>
		</xsl:if>
		<!-- Spell-like abilities that name their spells have a line of their own below. -->
		<xsl:if test="features/special-attacks/special-attack[string(name) != '' and not(spell)]">
			<xsl:text>; SA </xsl:text>
			<xsl:call-template name="list"><xsl:with-param name="nodes" select="features/special-attacks/special-attack[not(spell)]/name[string(.) != '']"/></xsl:call-template>
		</xsl:if>
		<!-- A companion's features by its master's level and a master's from his familiar are
		     qualities too, and so are the race's senses (darkvision, low-light vision) and, when
		     the race names no spell of them, its spell-like abilities. -->
		<xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
		<xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
		<xsl:variable name="racial-spells" select="features/race-features/race-feature[starts-with(translate(., $upper, $lower), 'spell-like ability:')]"/>
		<xsl:variable name="racial-qualities" select="features/race-features/race-feature[(contains(translate(., $upper, $lower), 'vision') or (translate(., $upper, $lower) = 'spell-like abilities' and not($racial-spells))) and not(. = ../../special-qualities/special-quality)]"/>
		<xsl:variable name="qualities" select="features/special-qualities/special-quality[string(.) != ''] | features/class-features/animal-feature/feature | $racial-qualities"/>
		<xsl:if test="$qualities">
			<xsl:text>; SQ </xsl:text>
			<xsl:call-template name="list"><xsl:with-param name="nodes" select="$qualities"/></xsl:call-template>
		</xsl:if>
		<xsl:text>; AL </xsl:text>
		<xsl:value-of select="alignment/abbr"/>
		<xsl:text>; SV </xsl:text>
		<xsl:for-each select="saving-throws/saving-throw">
			<xsl:if test="position() &gt; 1">, </xsl:if>
			<xsl:value-of select="abbr"/>
			<xsl:text> </xsl:text>
			<xsl:call-template name="save-total"><xsl:with-param name="save" select="."/></xsl:call-template>
		</xsl:for-each>
		<xsl:text>; </xsl:text>
		<xsl:for-each select="abilities/ability">
			<xsl:if test="position() &gt; 1">, </xsl:if>
			<xsl:value-of select="substring(name, 1, 1)"/>
			<xsl:value-of select="translate(substring(name, 2, 2), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
			<xsl:text> </xsl:text>
			<xsl:value-of select="base"/>
		</xsl:for-each>
		<xsl:text>.</xsl:text>
		<xsl:call-template name="break"/>
		<!-- The skills a creature has ranks or a bonus in, by name; no line without one. The sheet's
		     write-in Craft line is none of them. -->
		<xsl:variable name="skills" select="skills/skill[(number(modifiers/modifier[@name = 'rank']/@value) &gt; 0 or modifiers/modifier[@name = 'misc']/@value != 0) and not(contains(name, '(__________)'))]"/>
		<xsl:if test="$skills">
			<xsl:call-template name="label"><xsl:with-param name="text">Skills:</xsl:with-param></xsl:call-template>
			<xsl:for-each select="$skills">
				<xsl:sort select="name"/>
				<xsl:if test="position() &gt; 1">, </xsl:if>
				<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
				<xsl:text> </xsl:text>
				<xsl:call-template name="skill-total"/>
			</xsl:for-each>
			<xsl:text>.</xsl:text>
			<xsl:call-template name="break"/>
		</xsl:if>
		<xsl:if test="features/feats/feat">
			<xsl:call-template name="label"><xsl:with-param name="text">Feats:</xsl:with-param></xsl:call-template>
			<xsl:call-template name="list"><xsl:with-param name="nodes" select="features/feats/feat/name"/></xsl:call-template>
			<xsl:text>.</xsl:text>
			<xsl:call-template name="break"/>
		</xsl:if>
		<!-- The features of the class levels ("Turn or Rebuke Undead"), by class when there are
		     several; "; " between them, as a feature's own name may hold commas. -->
		<xsl:variable name="classes" select="features/class-features/class-feature[feature]"/>
		<xsl:if test="$classes">
			<xsl:call-template name="label"><xsl:with-param name="text">Class Features:</xsl:with-param></xsl:call-template>
			<xsl:for-each select="$classes">
				<xsl:if test="position() &gt; 1"><xsl:text>. </xsl:text></xsl:if>
				<xsl:if test="count($classes) &gt; 1">
					<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
					<xsl:text>: </xsl:text>
				</xsl:if>
				<xsl:for-each select="feature">
					<xsl:if test="position() &gt; 1"><xsl:text>; </xsl:text></xsl:if>
					<xsl:call-template name="rich"/>
				</xsl:for-each>
			</xsl:for-each>
			<xsl:text>.</xsl:text>
			<xsl:call-template name="break"/>
		</xsl:if>
		<!-- The spell-like abilities with their uses ("Dancing Lights 1/day"): the spells of the
		     special attacks, each attack's own, those of a template with its caster level
		     ("Darkness 3/day (caster level 6)"), then those the race names as features. -->
		<xsl:variable name="attack-spells" select="features/special-attacks/special-attack/spell[string(name) != '']"/>
		<xsl:if test="$racial-spells | $attack-spells">
			<xsl:call-template name="label"><xsl:with-param name="text">Spell-Like Abilities:</xsl:with-param></xsl:call-template>
			<xsl:for-each select="$attack-spells/..">
				<xsl:if test="position() &gt; 1">
					<xsl:choose>
						<xsl:when test="caster-level">; </xsl:when>
						<xsl:otherwise>, </xsl:otherwise>
					</xsl:choose>
				</xsl:if>
				<xsl:for-each select="spell[string(name) != '']">
					<xsl:if test="position() &gt; 1">, </xsl:if>
					<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
					<xsl:choose>
						<xsl:when test="times-per-day = 'At Will'"><xsl:text> at will</xsl:text></xsl:when>
						<xsl:otherwise><xsl:text> </xsl:text><xsl:value-of select="times-per-day"/><xsl:text>/day</xsl:text></xsl:otherwise>
					</xsl:choose>
				</xsl:for-each>
				<xsl:if test="caster-level">
					<xsl:text> (caster level </xsl:text>
					<xsl:value-of select="caster-level"/>
					<xsl:text>)</xsl:text>
				</xsl:if>
			</xsl:for-each>
			<xsl:for-each select="$racial-spells">
				<xsl:if test="position() &gt; 1 or $attack-spells">, </xsl:if>
				<xsl:call-template name="rich">
					<xsl:with-param name="text" select="normalize-space(substring-after(., ':'))"/>
				</xsl:call-template>
			</xsl:for-each>
			<xsl:text>.</xsl:text>
			<xsl:call-template name="break"/>
		</xsl:if>
		<xsl:if test="languages/language">
			<xsl:call-template name="label"><xsl:with-param name="text">Languages:</xsl:with-param></xsl:call-template>
			<xsl:call-template name="list"><xsl:with-param name="nodes" select="languages/language"/></xsl:call-template>
			<xsl:text>.</xsl:text>
			<xsl:call-template name="break"/>
		</xsl:if>
		<xsl:if test="deity/name[string(.) != ''] | deity/domain/name">
			<xsl:if test="deity/name[string(.) != '']">
				<xsl:call-template name="label"><xsl:with-param name="text">Deity:</xsl:with-param></xsl:call-template>
				<xsl:call-template name="rich"><xsl:with-param name="text" select="deity/name"/></xsl:call-template>
				<xsl:text>. </xsl:text>
			</xsl:if>
			<xsl:if test="deity/domain/name">
				<xsl:call-template name="label"><xsl:with-param name="text">Domains:</xsl:with-param></xsl:call-template>
				<xsl:call-template name="list"><xsl:with-param name="nodes" select="deity/domain/name"/></xsl:call-template>
				<xsl:text>.</xsl:text>
			</xsl:if>
			<xsl:call-template name="break"/>
		</xsl:if>
		<!-- The spells each class casts: those prepared, else those known (a wizard's spellbook); the
		     class list a cleric prepares from is no spell of his, so without spells prepared he has
		     "none prepared". -->
		<xsl:variable name="prepared" select="spells-prepared/class[spell]"/>
		<xsl:variable name="class-lists" select="spells-known/class[string(class-list) = '1']"/>
		<xsl:for-each select="spells-known/class[spell and string(class-list) != '1' and not(full-name = $prepared/full-name)] | spells-prepared/class[spell or full-name = $class-lists/full-name]">
			<xsl:call-template name="label">
				<xsl:with-param name="text">
					<xsl:text>Spells </xsl:text>
					<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
					<xsl:text>:</xsl:text>
				</xsl:with-param>
			</xsl:call-template>
			<xsl:if test="not(spell)"><xsl:text>none prepared</xsl:text></xsl:if>
			<!-- Lowest level first, by name within a level. -->
			<xsl:for-each select="spell">
				<xsl:sort select="level" data-type="number"/>
				<xsl:sort select="name"/>
				<xsl:if test="position() &gt; 1">, </xsl:if>
				<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
				<xsl:if test="number(count) &gt; 1"><xsl:text> (</xsl:text><xsl:value-of select="count"/><xsl:text>)</xsl:text></xsl:if>
			</xsl:for-each>
			<xsl:text>.</xsl:text>
			<xsl:call-template name="break"/>
		</xsl:for-each>
		<xsl:if test="items/item">
			<xsl:call-template name="label"><xsl:with-param name="text">Possessions:</xsl:with-param></xsl:call-template>
			<xsl:call-template name="list"><xsl:with-param name="nodes" select="items/item/name"/></xsl:call-template>
			<xsl:if test="currency">
				<xsl:text>, </xsl:text>
				<xsl:call-template name="coins"><xsl:with-param name="currency" select="currency"/></xsl:call-template>
			</xsl:if>
			<xsl:text>.</xsl:text>
			<xsl:call-template name="break"/>
		</xsl:if>
		<!-- The familiar and companions, each a block of its own after its master's. -->
		<xsl:for-each select="animals/animal[name]">
			<xsl:call-template name="label">
				<xsl:with-param name="text">
					<xsl:choose>
						<xsl:when test="string(animal-type) != ''"><xsl:value-of select="animal-type"/></xsl:when>
						<xsl:otherwise>Companion</xsl:otherwise>
					</xsl:choose>
					<xsl:text>:</xsl:text>
				</xsl:with-param>
			</xsl:call-template>
			<xsl:call-template name="break"/>
			<xsl:apply-templates select="." mode="block"/>
		</xsl:for-each>
	</xsl:template>

	<!-- "10 ft.", "2-1/2 ft." or "1/2 ft.": a distance in feet as the blocks write it. -->
	<xsl:template name="feet">
		<xsl:param name="value"/>
		<xsl:variable name="whole" select="floor(number($value))"/>
		<xsl:variable name="half" select="number($value) - $whole &gt;= 0.5"/>
		<xsl:choose>
			<xsl:when test="string(number($value)) = 'NaN'">0</xsl:when>
			<xsl:when test="$half and $whole = 0">1/2</xsl:when>
			<xsl:when test="$half"><xsl:value-of select="$whole"/>-1/2</xsl:when>
			<xsl:otherwise><xsl:value-of select="$whole"/></xsl:otherwise>
		</xsl:choose>
		<xsl:text> ft.</xsl:text>
	</xsl:template>

	<!-- The attack groups of a creature, each weapon with its bonus (full: every attack's sequence;
	     natural attacks do not iterate), melee or ranged, and its damage. -->
	<xsl:template name="attack-groups">
		<xsl:param name="full"/>
		<xsl:for-each select="equiped-items/weapons[weapon/name]">
			<xsl:if test="position() &gt; 1"><xsl:text> or </xsl:text></xsl:if>
			<xsl:for-each select="weapon[name]">
				<xsl:if test="position() &gt; 1"><xsl:text> and </xsl:text></xsl:if>
				<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
				<xsl:text> </xsl:text>
				<xsl:choose>
					<xsl:when test="$full and string(attack-string) != ''"><xsl:value-of select="attack-string"/></xsl:when>
					<xsl:otherwise><xsl:value-of select="bonus"/></xsl:otherwise>
				</xsl:choose>
				<xsl:if test="type = 'Melee' or type = 'Ranged'">
					<xsl:text> </xsl:text>
					<xsl:value-of select="translate(type, 'MR', 'mr')"/>
				</xsl:if>
				<xsl:if test="string(damage) != ''">
					<xsl:text> (</xsl:text>
					<xsl:value-of select="damage"/>
					<xsl:if test="string(critical) != ''"><xsl:text>, </xsl:text><xsl:value-of select="critical"/></xsl:if>
					<xsl:text>)</xsl:text>
				</xsl:if>
			</xsl:for-each>
		</xsl:for-each>
	</xsl:template>

</xsl:stylesheet>
